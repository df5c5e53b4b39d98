// palvoro in a window: the host runs the program on a fresh machine and ends the process
// with DOS's return code. What the program throws away is kept in the user's state
// folder, shown to the program as a read-only drive, and named on standard error at
// the end.
#include <cstdio>

#include "hosts/sdl/window_host.h"
#include "paint/history_keeper.h"
#include "paint/palvoro.h"
#include "paint/version.h"

int main(int argc, char** argv) {
  paint::HistoryKeeper history(paint::RecoveredFolderOfUser());
  const int status = pc::RunInWindow(argc, argv, paint::kProgramName, paint::kProgramVersion,
                                     [&history](pc::Machine& machine) {
                                       history.Attach(machine);
                                       paint::RunPalvoro(machine);
                                     });
  if (const std::string line = history.ExitLine(paint::kProgramName); !line.empty())
    std::fprintf(stderr, "%s\n", line.c_str());
  return status;
}
