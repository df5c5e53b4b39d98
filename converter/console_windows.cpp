/*
 * Draws framed boxes straight into text memory through machine.vga, saving every cell a box covers
 * in a DOS block so the box can be undone later. Boxes form a stack: DrawTextBox pushes one,
 * CloseWindow pops the topmost and restores its cells, and WriteTitle and WriteText always draw
 * into the topmost box. OpenWindow places a box from windows.settings at the cursor row, first
 * scrolling the screen through DOS line feeds when the box would not fit. Boxes must be closed in
 * the reverse order of opening.
 */
#include "converter/console_windows.h"

#include "pc/core/ascii.h"

namespace converter {
namespace {

constexpr uint16_t kMonochromeBits = 0x0030;

// Frame characters (code page 437) by position: first, middle, last column.
struct FrameRow {
  uint8_t left, middle, right;
};
constexpr FrameRow kTopFrame{0xDA, 0xC4, 0xBF};
constexpr FrameRow kInteriorRow{0xB3, 0x20, 0xB3};
constexpr FrameRow kBottomFrame{0xC0, 0xC4, 0xD9};

// The adapter shows its text memory at whichever segment the equipment word names, so a
// cell is addressed by its offset in that segment.
uint16_t CellOffset(int row, int column) {
  // Each cell is two bytes, character then attribute, and a row is 160 bytes. For example, row 2,
  // column 5 gives 2*160 + 5*2 = 330.
  return uint16_t(row * 160 + column * 2);
}

void PutCell(pc::Machine& machine, int row, int column, uint8_t character, uint8_t attribute) {
  uint16_t offset = CellOffset(row, column);
  machine.vga.WriteText(offset, character);
  machine.vga.WriteText(uint16_t(offset + 1), attribute);
}

const TextWindow* Topmost(const ConsoleWindows& windows) {
  if (windows.stack.depth == 0) return nullptr;
  return &windows.stack.level[windows.stack.depth - 1];
}

}  // namespace

uint16_t TextSegment(pc::Machine& machine) {
  return (machine.EquipmentWord() & kMonochromeBits) == kMonochromeBits ? kMonochromeTextSegment
                                                                        : kColorTextSegment;
}

void ChooseTextSegment(ConsoleWindows& windows) {
  windows.textSegment = TextSegment(windows.machine);
}

void DrawTextBox(ConsoleWindows& windows, uint8_t left, uint8_t top, uint8_t right, uint8_t bottom,
                 uint8_t attribute) {
  pc::Machine& machine = windows.machine;
  // When the stack is full, nothing is saved, pushed or drawn.
  if (windows.stack.depth >= WindowStack::kMaxDepth) return;
  // The saved area spans the frame plus two columns to its right and one row below it. For left
  // 10, right 69, top 5, bottom 8 this gives 62 columns and 6 rows.
  const int width = right + 3 - left;
  const int height = bottom + 3 - top;
  TextWindow window{0, left, top, right, bottom};
  // The size is in paragraphs: width*height cells of 2 bytes each is width*height/8 paragraphs,
  // and the extra 2 cover the 4-byte header and rounding. For 62 x 6 cells that is 46 + 2 = 48
  // paragraphs (768 bytes), enough for the 748 bytes needed.
  pc::AllocResult block = machine.dos.Allocate(uint16_t(width * height / 8 + 2));
  if (block.ok()) {
    window.segment = block.segment;
    uint8_t* area = machine.memory.At(block.segment);
    area[0] = left;
    area[1] = top;
    // The exclusive right and bottom edges are stored, so CloseWindow gets the same width and
    // height back by subtracting.
    area[2] = uint8_t(right + 3);
    area[3] = uint8_t(bottom + 3);
    uint8_t* cell = area + 4;
    for (int row = top; row < top + height; ++row) {
      for (int column = left; column < left + width; ++column) {
        // Cells off the screen (a box at the right or bottom edge) are kept as blanks.
        bool onScreen = row < kTextRows && column < kTextColumns;
        uint16_t offset = CellOffset(row, column);
        *cell++ = onScreen ? machine.vga.ReadText(offset) : 0x20;
        *cell++ = onScreen ? machine.vga.ReadText(uint16_t(offset + 1)) : 0x07;
      }
    }
  }
  windows.stack.level[windows.stack.depth++] = window;

  // Only the frame rows top..bottom+1 and columns left..right are drawn, clipped to the screen.
  // The shadow cells are saved here but left untouched.
  for (int row = top; row <= bottom + 1 && row < kTextRows; ++row) {
    const FrameRow& frame = row == top          ? kTopFrame
                            : row == bottom + 1 ? kBottomFrame
                                                : kInteriorRow;
    for (int column = left; column <= right && column < kTextColumns; ++column) {
      uint8_t ch = column == left ? frame.left : column == right ? frame.right : frame.middle;
      PutCell(machine, row, column, ch, attribute);
    }
  }
}

void OpenWindow(ConsoleWindows& windows) {
  pc::Machine& machine = windows.machine;
  const WindowSettings& s = windows.settings;
  const int cursorRow = machine.video.GetCursor(0).row;
  int top;
  // The box takes rows cursorRow..cursorRow+height+1, and the cursor goes on the next row. With
  // height 3 and cursor row 18, the frame is at rows 18..22 and the cursor ends on row 23.
  if (cursorRow + s.height + 2 <= 24) {
    top = cursorRow;
    machine.video.SetCursor(0, uint8_t(cursorRow + s.height + 2), 0);
  } else {
    // Each line feed on the last row scrolls the screen up by one row; the cursor's line
    // thereby moves up to the box's top row.
    machine.video.SetCursor(0, 24, machine.video.GetCursor(0).column);
    // With cursor row 22 and height 3 this makes 3 line feeds, which moves that line up to row 19,
    // which is 22 - 3.
    for (int i = 0; i < cursorRow + s.height - 22; ++i) {
      machine.dos.CharacterOutput(pc::ascii::kEnter);
      machine.dos.CharacterOutput(pc::ascii::kLineFeed);
    }
    machine.video.SetCursor(0, 24, 0);
    // This puts the bottom frame on row 23, leaving the cursor alone on row 24.
    top = 22 - s.height;
  }
  DrawTextBox(windows, s.leftColumn, uint8_t(top), s.rightColumn, uint8_t(top + s.height),
              s.attribute);
}

void CloseWindow(ConsoleWindows& windows) {
  if (windows.stack.depth == 0) return;
  pc::Machine& machine = windows.machine;
  // The entry is copied out before its block is read and freed.
  const TextWindow window = windows.stack.level[--windows.stack.depth];
  if (window.segment == 0) return;
  const uint8_t* area = machine.memory.At(window.segment);
  const int left = area[0], top = area[1];
  const int width = area[2] - left, height = area[3] - top;
  const uint8_t* cell = area + 4;
  for (int row = top; row < top + height; ++row) {
    // The cell pointer advances even for off-screen cells, because DrawTextBox stored blanks for
    // them.
    for (int column = left; column < left + width; ++column, cell += 2) {
      if (row < kTextRows && column < kTextColumns) PutCell(machine, row, column, cell[0], cell[1]);
    }
  }
  machine.dos.Free(window.segment);
}

void WriteTitle(ConsoleWindows& windows, const char* title, uint8_t attribute) {
  const TextWindow* window = Topmost(windows);
  if (!window) return;
  const int boxWidth = window->right - window->left + 1;
  int length = 0;
  while (title[length] != 0) ++length;
  // For a box at columns 10..69 (width 60) and an 8-character title, the shift is 26, so the title
  // starts at column 36.
  const int shift = boxWidth / 2 - (length & 0xFF) / 2;
  int column = shift > 0 ? window->left + shift : window->left + 1;
  for (const char* p = title; *p != 0; ++p, ++column) {
    // Printing stops at the right frame, so a long title is cut off there.
    if (column <= window->left || column >= window->right) break;
    PutCell(windows.machine, window->top, column, uint8_t(*p), attribute);
  }
}

void WriteText(ConsoleWindows& windows, const char* text, uint8_t attribute, uint8_t x, uint8_t y) {
  const TextWindow* window = Topmost(windows);
  if (!window) return;
  int row = window->top + 1 + y;
  const int lineStart = window->left + 1 + x;
  int column = lineStart;
  for (const char* p = text; *p != 0; ++p) {
    if (*p == '\r') {
      ++row;
      column = lineStart;
      continue;
    }
    // A character that would land on or beyond the right frame wraps to the start column of the
    // next row.
    if (column <= window->left || column >= window->right) {
      ++row;
      column = lineStart;
    }
    // Any remaining text below the last interior row is dropped.
    if (row < window->top + 1 || row > window->bottom) return;
    PutCell(windows.machine, row, column, uint8_t(*p), attribute);
    ++column;
  }
}

void PrintString(pc::Machine& machine, const char* text) {
  for (const char* p = text; *p != 0; ++p) machine.dos.CharacterOutput(uint8_t(*p));
}

}  // namespace converter
