#pragma once
// The thin layer over the mouse driver and the keyboard BIOS that every screen of the
// paint program uses, and the screen buttons built on it: a HitTable of rectangles, a
// polling HitTest, and the raised and sunken frames that show a button's state.
#include <cstdint>
#include <vector>

#include "graphics/context.h"
#include "pc/mouse/mouse_driver.h"

namespace ui {

// Inclusive on all four sides.
struct HitRect {
  int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// result: index of the rectangle hit by the last HitTest, or -1; count = rects.size().
struct HitTable {
  int16_t result = -1;
  std::vector<HitRect> rects;
};

// The layer's state: the drawing context and the current table. An owner keeps the
// tables it selects at least as long as the Input (the paint program's state holds them
// ahead of it).
class Input {
 public:
  explicit Input(graphics::Graphics& graphics) : g(graphics) {}
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  graphics::Graphics& g;

  // The table SelectHitTable chose; a screen that has chosen none has a fault, reported
  // as std::logic_error rather than followed.
  HitTable& CurrentTable() const;

 private:
  friend void SelectHitTable(Input& in, HitTable& table);
  HitTable* current_ = nullptr;
};

// The button bits of a press: the left button alone. Left and right together, or any
// other combination, is not a press.
constexpr uint16_t kLeftAlone = 1;

// Mouse driver calls.
uint16_t ResetMouse(Input& in);  // FFFFh when a driver is installed
void ShowPointer(Input& in);
void HidePointer(Input& in);
pc::MouseState ReadMouse(Input& in);
void WaitAllReleased(Input& in);
void ConfinePointer(Input& in);  // x 56..639, y 0..423
void FreePointer(Input& in);     // the whole screen

// Keyboard and button state.
void FlushKeyboard(Input& in);
bool LeftButtonHeld(Input& in);            // flushes the keyboard; true for the left button alone
void WaitForRelease(Input& in);            // until LeftButtonHeld is false
bool InDrawingArea(int16_t x, int16_t y);  // y < 424 and x >= 56

// Buttons.
void SelectHitTable(Input& in, HitTable& table);
void HitTest(Input& in);  // answer in the current table's result
void DrawRaisedFrame(Input& in, int i);
void DrawSunkenFrame(Input& in, int i);

}  // namespace ui
