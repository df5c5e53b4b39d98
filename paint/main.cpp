// palvoro in a window: the host runs the program on a fresh machine and ends the process
// with DOS's return code.
#include "hosts/sdl/window_host.h"
#include "paint/palvoro.h"
#include "paint/version.h"

int main(int argc, char** argv) {
  return pc::RunInWindow(argc, argv, paint::kProgramName, paint::kProgramVersion,
                         [](pc::Machine& machine) { paint::RunPalvoro(machine); });
}
