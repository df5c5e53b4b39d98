#pragma once
// The converter's small window library for 80 x 25 text mode: framed boxes drawn
// straight into text memory, each remembering the cells it covered (two columns to the
// right and one row below the frame, where a shadow would fall) in a DOS block of its
// own, opened at the cursor row with scrolling when the screen is too full, a centred
// title in the top frame, multi-line text inside, and plain strings through DOS.
#include <array>
#include <cstdint>

#include "pc/machine.h"

namespace converter {

constexpr uint16_t kColorTextSegment = 0xB800;
constexpr uint16_t kMonochromeTextSegment = 0xB000;
constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;
constexpr uint8_t kWhiteOnBlue = 0x1F;
constexpr uint8_t kWhiteOnRed = 0x4F;

// What OpenWindow uses; the driver sets it before each use.
struct WindowSettings {
  uint8_t leftColumn = 0;
  uint8_t rightColumn = 0;
  uint8_t height = 0;  // interior rows
  uint8_t attribute = kWhiteOnBlue;
};

// One open box. The saved area lives in a DOS block (`segment`): word 0 = L | T << 8,
// word 1 = (R + 3) | (B + 3) << 8, then the cells row by row. The frame's geometry is
// kept here as well, so a box whose block could not be had still gets its title and text
// (it is then simply not restored on closing).
struct TextWindow {
  uint16_t segment = 0;                              // 0: no saved area
  uint8_t left = 0, top = 0, right = 0, bottom = 0;  // bottom = last interior row
};

struct WindowStack {
  static constexpr int kMaxDepth = 8;  // the converter never opens more than two
  uint8_t depth = 0;
  std::array<TextWindow, kMaxDepth> level{};
};

// The window library's state for one run.
struct ConsoleWindows {
  explicit ConsoleWindows(pc::Machine& m) : machine(m) {}
  pc::Machine& machine;
  uint16_t textSegment = kColorTextSegment;
  WindowSettings settings{};
  WindowStack stack{};
};

// B000h when the equipment word (INT 11h) says 80 x 25 monochrome (bits 4-5 both set),
// else B800h. Chosen again before each group of window operations.
uint16_t TextSegment(pc::Machine& machine);
void ChooseTextSegment(ConsoleWindows& windows);

// Saves the area, pushes the window, draws the frame. `bottom` is the last interior row;
// the frame occupies rows top and bottom + 1.
void DrawTextBox(ConsoleWindows& windows, uint8_t left, uint8_t top, uint8_t right, uint8_t bottom,
                 uint8_t attribute);
// Opens a box with the WindowSettings at the cursor row, scrolling the screen up when the
// box would reach below row 23; leaves the cursor at column 0 below the frame.
void OpenWindow(ConsoleWindows& windows);
// Pops the topmost window and puts back the cells it covered.
void CloseWindow(ConsoleWindows& windows);
// Centres a title in the topmost window's top frame row, cut off before the right frame.
void WriteTitle(ConsoleWindows& windows, const char* title, uint8_t attribute);
// Lines separated by CR, x columns and y rows from the first interior cell; long lines
// wrap to the start column, text below the last interior row is dropped.
void WriteText(ConsoleWindows& windows, const char* text, uint8_t attribute, uint8_t x, uint8_t y);
// Byte by byte through DOS character output.
void PrintString(pc::Machine& machine, const char* text);

}  // namespace converter
