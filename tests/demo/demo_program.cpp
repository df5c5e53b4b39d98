/*
 * Runs the demo as one program: mode 12h, background above the strip, sixteen colour boxes, a
 * title through the BIOS, then the panel. After that it polls forever. A waiting key ends it in
 * text mode with a DOS message and code 0. Each poll that finds left-button releases moves the
 * panel to its next colour. The panel is drawn between a Hide and a Show of the pointer, so the
 * pointer is never painted over.
 */
#include "tests/demo/demo_program.h"

#include <string_view>

namespace demo {

namespace {

// Mode 12h has 640 pixels per row and 8 pixels per plane byte, so 640 / 8 = 80 bytes per row.
constexpr int kBytesPerRow = 80;
constexpr std::string_view kTitle = "Demo: click to change the colour, any key to end";
// The trailing '$' ends the string for DOS string output; the console receives "Demo ended.\r\n"
// without it.
constexpr const char* kGoodbye = "Demo ended.\r\n$";
constexpr uint8_t kTitleRow = 1, kTitleColumn = 16, kTitleColor = 15;

// Fills the byte-aligned rectangle of bytes [left / 8, right / 8] with one colour
// through Set/Reset, the way a period program clears an area.
void FillBytes(pc::Vga& vga, int left, int top, int right, int bottom, uint8_t color) {
  // All four planes are enabled, and Set/Reset supplies each plane's colour bit instead of the
  // written byte. Example: the panel's 240..399 gives bytes 30..49, 20 bytes per row.
  vga.WriteSequencer(pc::vgareg::kMapMask, 0x0F);
  vga.WriteGraphics(pc::vgareg::kSetReset, color);
  vga.WriteGraphics(pc::vgareg::kEnableSetReset, 0x0F);
  for (int y = top; y <= bottom; ++y)
    for (int x = left / 8; x <= right / 8; ++x) vga.Write(uint16_t(y * kBytesPerRow + x), 0xFF);
  // Set/Reset is switched off again, so later plain writes carry their own data.
  vga.WriteGraphics(pc::vgareg::kEnableSetReset, 0x00);
  vga.WriteGraphics(pc::vgareg::kSetReset, 0x00);
}

void DrawPanel(pc::Machine& m, uint8_t color) {
  m.mouse.Hide();
  FillBytes(m.vga, kPanelLeft, kPanelTop, kPanelRight, kPanelBottom, color);
  m.mouse.Show();
}

}  // namespace

void DemoProgram(pc::Machine& m) {
  m.video.SetMode(0x12);
  m.mouse.Reset();
  FillBytes(m.vga, 0, 0, 639, kStripTop - 1, kBackground);
  for (int c = 0; c < 16; ++c)
    FillBytes(m.vga, c * 40, kStripTop, c * 40 + 39, kStripBottom, uint8_t(c));
  for (size_t i = 0; i < kTitle.size(); ++i) {
    m.video.SetCursor(0, kTitleRow, uint8_t(kTitleColumn + i));
    m.video.WriteCharAttr(uint8_t(kTitle[i]), kTitleColor, 1);
  }
  int clicks = 0;
  DrawPanel(m, PanelColor(clicks));
  // DrawPanel's Hide and Show cancel out, so this Show is the one that turns the pointer on after
  // Reset.
  m.mouse.Show();
  for (;;) {
    // The key is checked before the mouse, and Terminate never returns, so the loop needs no exit.
    if (m.keyboard.KeyWaiting()) {
      m.keyboard.ReadKey();
      m.mouse.Hide();
      m.video.SetMode(0x03);
      m.dos.StringOutput(kGoodbye);
      m.dos.Terminate(0);
    }
    // Only releases count, so a press held down does not recolour the panel. Several releases
    // between two polls still give one step.
    if (m.mouse.GetReleaseData(0).count > 0) DrawPanel(m, PanelColor(++clicks));
  }
}

}  // namespace demo
