// Keyboard flushing and the left-button test built on it: the editor and the tools run
// it on every pass so that keys never pile up in the BIOS buffer, also while they wait
// for a release.
#include "pc/machine.h"
#include "ui/input.h"

namespace ui {

void FlushKeyboard(Input& in) {
  auto& keyboard = in.g.machine.keyboard;
  while (keyboard.KeyWaiting()) keyboard.ReadKey();
}

bool LeftButtonHeld(Input& in) {
  FlushKeyboard(in);
  return ReadMouse(in).buttons == kLeftAlone;
}

void WaitForRelease(Input& in) {
  while (LeftButtonHeld(in)) {
  }
}

bool InDrawingArea(int16_t x, int16_t y) {
  return y < 424 && x >= 56;
}

}  // namespace ui
