// palvoro in a window: the host runs the program on a fresh machine and ends the process
// with DOS's return code.
#include "hosts/sdl/window_host.h"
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
  return pc::RunInWindow(
      argc, argv, paint::kProgramName, paint::kProgramVersion,
      [](pc::Machine& machine) { paint::RunPalvoro(machine); }, identity);
}
