// The demo program in a window, for trying the window host by hand and in the smoke test.
#include "pc/hosts/window_host.h"
#include "tests/demo/demo_program.h"

int main(int argc, char** argv) {
  return pc::RunInWindow(argc, argv, "pv_demo", "1.0", demo::DemoProgram);
}
