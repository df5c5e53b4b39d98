// The mouse driver calls (INT 33h) that every screen of the paint program makes.
#include "pc/machine.h"
#include "ui/input.h"

namespace ui {

// Drawing area limits that the dragging tools keep the pointer in.
constexpr int16_t kConfineLeft = 56, kConfineRight = 639;
constexpr int16_t kConfineTop = 0, kConfineBottom = 423;
constexpr int16_t kScreenRight = 639, kScreenBottom = 479;

uint16_t ResetMouse(Input& in) {
  return in.g.machine.mouse.Reset();
}

void ShowPointer(Input& in) {
  in.g.machine.mouse.Show();
}

void HidePointer(Input& in) {
  in.g.machine.mouse.Hide();
}

pc::MouseState ReadMouse(Input& in) {
  return in.g.machine.mouse.GetState();
}

void WaitAllReleased(Input& in) {
  // Function 6 asked about the left button; only its button status matters here.
  while (in.g.machine.mouse.GetReleaseData(0).buttons != 0) {
  }
}

void ConfinePointer(Input& in) {
  in.g.machine.mouse.SetHorizontalRange(kConfineLeft, kConfineRight);
  in.g.machine.mouse.SetVerticalRange(kConfineTop, kConfineBottom);
}

void FreePointer(Input& in) {
  in.g.machine.mouse.SetHorizontalRange(0, kScreenRight);
  in.g.machine.mouse.SetVerticalRange(0, kScreenBottom);
}

}  // namespace ui
