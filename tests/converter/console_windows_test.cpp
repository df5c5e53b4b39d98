/*
 * Tests the text-mode window routines on a simulated machine: picking the text segment, drawing
 * framed boxes, opening a window at the cursor, writing titles and wrapped text, closing windows
 * and printing through DOS. ConsoleWindows works on the machine with the settings OpenWindow uses
 * and a stack whose depth counts open boxes. Each DrawTextBox raises the depth and each
 * CloseWindow lowers it, giving back the covered cells and memory. The fixture gives every cell
 * its own character and attribute, so restored and untouched cells can be compared exactly. The
 * character is at row × 160 + column × 2, with the attribute one byte after it.
 */
#include "converter/console_windows.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/converter/converter_fixture.h"

namespace converter {
namespace {

using convtest::TextAttribute;
using convtest::TextRow;

class ConsoleWindowsTest : public ::testing::Test {
 protected:
  // As the converter does first: give back the memory DOS handed the program at start.
  void SetUp() override { machine.dos.Resize(machine.dos.PspSegment(), 0x7D0); }
  // Every cell gets a character and attribute of its own, so a restore can be checked.
  void FillScreen() {
    // The attribute row × 3 + column peaks at 24 × 3 + 79 = 151 and so fits a byte. The letter
    // cycles with row + column, so neighbouring cells differ.
    for (int row = 0; row < 25; ++row)
      for (int column = 0; column < 80; ++column) {
        uint16_t offset = uint16_t(row * 160 + column * 2);
        machine.vga.WriteText(offset, uint8_t('A' + (row + column) % 26));
        machine.vga.WriteText(uint16_t(offset + 1), uint8_t(row * 3 + column));
      }
  }
  std::string Screen() {
    std::string all;
    // 4000 bytes: 25 rows of 80 cells, two bytes each.
    for (uint32_t i = 0; i < 4000; ++i) all += char(machine.vga.TextByte(i));
    return all;
  }
  // The cursor row decides where OpenWindow places the box. Columns 1 to 57 are the frame, and
  // height counts interior rows, so height 5 gives frame rows 0 to 6 when opened at row 0.
  void Open(int cursorRow, uint8_t height) {
    machine.video.SetCursor(0, uint8_t(cursorRow), 5);
    windows.settings = WindowSettings{1, 57, height, kWhiteOnBlue};
    OpenWindow(windows);
  }

  pc::Machine machine;
  ConsoleWindows windows{machine};
};

TEST_F(ConsoleWindowsTest, TextSegmentFollowsTheEquipmentWord) {
  pc::MachineSettings mono;
  mono.monochromeText = true;
  pc::Machine monochrome(mono);
  // The monochrome setting changes the equipment word, and TextSegment returns B000h for it and
  // B800h otherwise.
  EXPECT_EQ(TextSegment(monochrome), 0xB000);
  EXPECT_EQ(TextSegment(machine), 0xB800);
}

TEST_F(ConsoleWindowsTest, DrawTextBoxDrawsTheFrameInTheAttribute) {
  FillScreen();
  // The right edge is column 60 itself, but the bottom frame lands on row 21, one past the bottom
  // argument 20.
  DrawTextBox(windows, 10, 5, 60, 20, 0x1F);
  EXPECT_EQ(windows.stack.depth, 1);
  EXPECT_EQ(uint8_t(TextRow(machine, 5)[10]), 0xDA);
  EXPECT_EQ(uint8_t(TextRow(machine, 5)[11]), 0xC4);
  EXPECT_EQ(uint8_t(TextRow(machine, 5)[60]), 0xBF);
  EXPECT_EQ(uint8_t(TextRow(machine, 12)[10]), 0xB3);
  EXPECT_EQ(TextRow(machine, 12)[30], ' ');
  EXPECT_EQ(uint8_t(TextRow(machine, 12)[60]), 0xB3);
  EXPECT_EQ(uint8_t(TextRow(machine, 21)[10]), 0xC0);
  EXPECT_EQ(uint8_t(TextRow(machine, 21)[60]), 0xD9);
  EXPECT_EQ(TextAttribute(machine, 21, 60), 0x1F);
  EXPECT_EQ(TextAttribute(machine, 13, 35), 0x1F);
  // Nothing outside the frame is drawn.
  EXPECT_EQ(TextAttribute(machine, 22, 10), 22 * 3 + 10);
  // Column 61, just right of the frame, keeps its FillScreen attribute.
  EXPECT_EQ(TextAttribute(machine, 12, 61), 12 * 3 + 61);
}

struct OpenCase {
  int cursorRow;
  uint8_t height;
  int top;          // frame's top row
  int bottomFrame;  // frame's bottom row
  int scrolled;     // rows the screen moved up
};

void PrintTo(const OpenCase& c, std::ostream* os) {
  *os << "Row" << c.cursorRow << "Height" << int(c.height);
}

class OpenWindowGeometry : public ConsoleWindowsTest,
                           public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenWindowGeometry, PlacesTheBoxAndTheCursor) {
  const OpenCase& c = GetParam();
  const std::string marker = "cursor line";
  for (size_t i = 0; i < marker.size(); ++i)
    machine.vga.WriteText(uint16_t(c.cursorRow * 160 + (60 + i) * 2), uint8_t(marker[i]));
  Open(c.cursorRow, c.height);

  EXPECT_EQ(uint8_t(TextRow(machine, c.top)[1]), 0xDA);
  EXPECT_EQ(uint8_t(TextRow(machine, c.bottomFrame)[1]), 0xC0);
  EXPECT_EQ(uint8_t(TextRow(machine, c.bottomFrame)[57]), 0xD9);
  if (c.top > 0) {
    EXPECT_NE(uint8_t(TextRow(machine, c.top - 1)[1]), 0xDA);
  }
  EXPECT_EQ(machine.video.GetCursor(0), (pc::CursorPosition{uint8_t(c.bottomFrame + 1), 0}));
  // The cursor's line moved up with the scroll, to the box's top row, where the box
  // covers its first columns but not the marker to the right of the saved area.
  EXPECT_EQ(TextRow(machine, c.cursorRow - c.scrolled).substr(60, marker.size()), marker);
  EXPECT_EQ(c.cursorRow - c.scrolled, c.top);
}

// The top follows the cursor row unless the bottom frame would pass row 23, since row 24 takes the
// cursor. Opened at row 14, 10 interior rows need frame rows 12 to 23, so the screen scrolls up 2.
// At row 24, height 5 gives 17 to 23 and a scroll of 7.
INSTANTIATE_TEST_SUITE_P(Rows, OpenWindowGeometry,
                         ::testing::Values(OpenCase{0, 5, 0, 6, 0}, OpenCase{12, 10, 12, 23, 0},
                                           OpenCase{14, 10, 12, 23, 2},
                                           OpenCase{24, 5, 17, 23, 7}));

// Opening at row 14 with height 10 scrolls by 2, so old row 20 becomes row 18. Its part from
// column 60, right of the box, must arrive unchanged.
TEST_F(ConsoleWindowsTest, ScrollingKeepsTheRowsAboveInOrder) {
  FillScreen();
  std::string row20 = TextRow(machine, 20);
  Open(14, 10);
  EXPECT_EQ(TextRow(machine, 18).substr(60), row20.substr(60));
}

TEST_F(ConsoleWindowsTest, TitleIsCentredAndCutBeforeTheRightFrame) {
  Open(0, 5);
  WriteTitle(windows, "Fout tijdens het laden!", 0x4F);
  // The interior spans columns 2 to 56, 55 wide. (55 − 23) / 2 = 16 puts the title at 2 + 16 = 18,
  // and column 17 keeps the frame line.
  EXPECT_EQ(TextRow(machine, 0).substr(18, 23), "Fout tijdens het laden!");
  EXPECT_EQ(uint8_t(TextRow(machine, 0)[17]), 0xC4);
  EXPECT_EQ(TextAttribute(machine, 0, 18), 0x4F);

  std::string longTitle(70, 'T');
  WriteTitle(windows, longTitle.c_str(), 0x1F);
  EXPECT_EQ(TextRow(machine, 0).substr(2, 55), std::string(55, 'T'));
  EXPECT_EQ(uint8_t(TextRow(machine, 0)[57]), 0xBF);
  EXPECT_EQ(uint8_t(TextRow(machine, 0)[1]), 0xDA);
}

// Text starts one interior column and one row in, at column 3 of row 2. After 54 characters column
// 57 is the frame, so "bcdefg" wraps to column 3 of row 3, leaving column 2 blank.
TEST_F(ConsoleWindowsTest, LongLinesWrapToTheStartColumn) {
  Open(0, 5);
  std::string line(54, 'a');
  line += "bcdefg";  // 60 characters
  WriteText(windows, line.c_str(), 0x1F, 1, 1);
  EXPECT_EQ(TextRow(machine, 2).substr(3, 54), std::string(54, 'a'));
  EXPECT_EQ(uint8_t(TextRow(machine, 2)[57]), 0xB3);
  EXPECT_EQ(TextRow(machine, 3).substr(2, 8), " bcdefg ");
}

TEST_F(ConsoleWindowsTest, CarriageReturnStartsTheNextRowAndTextStopsAtTheLastRow) {
  Open(0, 5);  // interior rows 1 to 5
  // CR moves to the next interior row, and "\r\r" leaves row 3 blank. "five" fills row 5, the last
  // interior row, so "six" and "seven" are dropped.
  WriteText(windows, "one\rtwo\r\rfour\rfive\rsix\rseven", 0x1F, 1, 0);
  EXPECT_EQ(TextRow(machine, 1).substr(3, 3), "one");
  EXPECT_EQ(TextRow(machine, 2).substr(3, 3), "two");
  EXPECT_EQ(TextRow(machine, 3).substr(2, 10), std::string(10, ' '));
  EXPECT_EQ(TextRow(machine, 5).substr(3, 4), "five");
  EXPECT_EQ(uint8_t(TextRow(machine, 6)[3]), 0xC4);  // the bottom frame is untouched
}

TEST_F(ConsoleWindowsTest, ClosingRestoresEveryCoveredCellAndTheMemory) {
  FillScreen();
  const std::string before = Screen();
  // Only the largest field of this request is used: the biggest free block, compared before
  // drawing and after closing.
  const uint16_t freeBefore = machine.dos.Allocate(0xFFFF).largest;
  DrawTextBox(windows, 10, 5, 60, 20, 0x1F);
  // Two columns right of the frame and the row below belong to the saved area.
  machine.vga.WriteText(uint16_t(22 * 160 + 62 * 2), 'x');
  machine.vga.WriteText(uint16_t(12 * 160 + 61 * 2), 'y');
  // The inner box lies inside the outer one, so the two closes undo them in reverse order. The x
  // and y written into the outer box's saved margin must also revert.
  DrawTextBox(windows, 20, 8, 40, 10, 0x4F);
  WriteText(windows, "inner", 0x4F, 0, 0);
  CloseWindow(windows);
  CloseWindow(windows);
  EXPECT_EQ(windows.stack.depth, 0);
  EXPECT_EQ(Screen(), before);
  EXPECT_EQ(machine.dos.Allocate(0xFFFF).largest, freeBefore);
}

TEST_F(ConsoleWindowsTest, PrintStringGoesThroughDosAtTheCursor) {
  // PrintString writes at the cursor and moves it: 18 characters from column 4 leave it at column
  // 22.
  machine.video.SetCursor(0, 3, 4);
  PrintString(machine, "te weinig geheugen");
  EXPECT_EQ(TextRow(machine, 3).substr(4, 18), "te weinig geheugen");
  EXPECT_EQ(machine.video.GetCursor(0), (pc::CursorPosition{3, 22}));
}

}  // namespace
}  // namespace converter
