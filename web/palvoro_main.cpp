// palvoro in the browser page: the canvas host runs the program on a fresh machine,
// and again after each stop.
#include "hosts/browser/canvas_host.h"
#include "paint/palvoro.h"
#include "paint/version.h"

int main() {
  pc::RunInCanvas(paint::kProgramName, [](pc::Machine& machine) { paint::RunPalvoro(machine); });
}
