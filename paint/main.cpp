// palvoro in a window: the host runs the program on a fresh machine and ends the process
// with DOS's return code. What the program throws away is kept in the user's state
// folder, shown to the program as a read-only drive, and named on standard error at
// the end.
#include <cstdio>

#include "hosts/sdl/window_run.h"
#include "paint/history_keeper.h"
#include "paint/palvoro.h"
#include "paint/version.h"
#include "paint/window_icon.h"

namespace {

// The desktop entry's StartupWMClass and name (dist/org.palvoro.Palvoro.desktop).
constexpr const char* kWindowClass = "palvoro";
constexpr const char* kApplicationId = "org.palvoro.Palvoro";

}  // namespace

int main(int argc, char** argv) {
  const pc::WindowIdentity identity{kWindowClass, kApplicationId, paint::kWindowIconSize,
                                    paint::kWindowIconPixels};
  paint::HistoryKeeper history(paint::RecoveredFolderOfUser());
  const int status = pc::RunInWindow(
      argc, argv, paint::kProgramName, paint::kProgramVersion,
      [&history](pc::Machine& machine) {
        history.Attach(machine);
        paint::RunPalvoro(machine);
      },
      identity);
  if (const std::string line = history.ExitLine(paint::kProgramName); !line.empty())
    std::fprintf(stderr, "%s\n", line.c_str());
  return status;
}
