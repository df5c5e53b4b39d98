// The video BIOS as the programs call it: mode sets and their defaults, cursors,
// write character (text, replace and XOR), teletype, palette and DAC, adapter queries.
#include "pc/bios/video_bios.h"

#include <gtest/gtest.h>

#include "pc/core/costs.h"
#include "pc/machine.h"
#include "tests/support/recording_host.h"

namespace pc {
namespace {

// A fresh machine per test, wired to a recording host so the bell can be counted. Members build in
// declaration order: the host must exist before the machine takes its address, and `bios` and
// `vga` bind to parts of the finished machine.
class VideoBiosTest : public ::testing::Test {
 protected:
  // Every pixel of mode 12h in one colour, straight into the planes.
  void FillScreen(uint8_t color) {
    // 80 bytes per row times 480 rows, each byte eight pixels across four planes; bit p of the
    // colour decides whether plane p is all ones. Colour 9 (1001b) sets planes 0 and 3 to FFh and
    // clears planes 1 and 2.
    for (uint32_t o = 0; o < 80 * 480; ++o)
      for (int p = 0; p < 4; ++p) machine.vga.SetPlaneByte(p, o, (color >> p) & 1 ? 0xFF : 0);
  }
  // Bit 7 of a glyph row is the leftmost pixel, so x = 0 reads bit 7 and x = 7 reads bit 0.
  bool GlyphBit(uint8_t ch, int x, int y) { return (VideoBios::Glyph(ch)[y] >> (7 - x)) & 1; }
  // Text cells are two bytes, character then attribute; row 2, column 78 starts at (2 * 80 + 78) *
  // 2 = 476.
  uint8_t TextChar(int row, int column) { return machine.vga.TextByte((row * 80 + column) * 2); }
  uint8_t TextAttr(int row, int column) {
    return machine.vga.TextByte((row * 80 + column) * 2 + 1);
  }

  pvtest::RecordingHost host;
  Machine machine{MachineSettings{}, &host};
  VideoBios& bios = machine.video;
  Vga& vga = machine.vga;
};

// The setup dirties memory, two registers, a DAC entry and the cursor, so the mode set must undo
// each of them.
TEST_F(VideoBiosTest, Mode12hClearsMemoryResetsRegistersAndLoadsDefaultColors) {
  FillScreen(9);
  vga.WriteGraphics(vgareg::kBitMask, 0x01);
  vga.WriteSequencer(vgareg::kMapMask, 0x02);
  // DAC 14h is the default target of colour 6 (see the table below), so this dirtied entry must
  // come back as 42,21,0.
  vga.SetDac(0x14, DacColor{1, 1, 1});
  bios.SetCursor(0, 5, 5);
  uint64_t before = machine.clock.Now();
  bios.SetMode(0x12);
  EXPECT_GE(machine.clock.Now() - before, cost::kModeSet);
  EXPECT_EQ(bios.CurrentMode(), 0x12);
  EXPECT_EQ(vga.Display(), DisplayKind::Planar640x480);
  EXPECT_TRUE(vga.RegistersInDefaultState());
  EXPECT_EQ(vga.PixelAt(0, 0), 0);
  EXPECT_EQ(vga.PixelAt(639, 479), 0);
  EXPECT_EQ(bios.GetCursor(0), (CursorPosition{0, 0}));
  const struct {
    uint8_t color, dacRegister;
    DacColor rgb;
  } expected[] = {
      {0, 0x00, {0, 0, 0}},     {1, 0x01, {0, 0, 42}},    {6, 0x14, {42, 21, 0}},
      {7, 0x07, {42, 42, 42}},  {8, 0x38, {21, 21, 21}},  {9, 0x39, {21, 21, 63}},
      {14, 0x3E, {63, 63, 21}}, {15, 0x3F, {63, 63, 63}},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(int(e.color));
    // The colour goes through its palette register to a DAC index, and that index is then read
    // from the DAC.
    uint8_t reg = bios.ReadPaletteRegister(e.color);
    EXPECT_EQ(reg, e.dacRegister);
    EXPECT_EQ(bios.ReadDacRegister(reg), e.rgb);
  }
}

TEST_F(VideoBiosTest, Mode13hLoadsTheIdentityPaletteAndThe256ColorDefaults) {
  bios.SetMode(0x13);
  EXPECT_EQ(vga.Display(), DisplayKind::Chained320x200);
  // The mode set leaves bit 08h of the sequencer memory mode register set, which goes with the
  // chained display.
  EXPECT_EQ(vga.Sequencer(vgareg::kMemoryMode) & 0x08, 0x08);
  const struct {
    uint8_t index;
    DacColor rgb;
  } expected[] = {
      {6, {42, 21, 0}},  {15, {63, 63, 63}},  {16, {0, 0, 0}},    {31, {63, 63, 63}},
      {32, {0, 0, 63}},  {36, {63, 0, 63}},   {40, {63, 0, 0}},   {44, {63, 63, 0}},
      {48, {0, 63, 0}},  {52, {0, 63, 63}},   {56, {31, 31, 63}}, {104, {0, 0, 28}},
      {176, {0, 0, 16}}, {247, {11, 12, 16}}, {248, {0, 0, 0}},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(int(e.index));
    EXPECT_EQ(bios.ReadDacRegister(e.index), e.rgb);
  }
  for (uint8_t i = 0; i < 16; ++i) EXPECT_EQ(bios.ReadPaletteRegister(i), i);
}

TEST_F(VideoBiosTest, Mode03hFillsTextMemoryWithGreySpacesAndBit7KeepsMemory) {
  bios.SetMode(0x12);
  bios.SetMode(0x03);
  EXPECT_EQ(vga.Display(), DisplayKind::Text80x25);
  EXPECT_EQ(TextChar(0, 0), 0x20);
  EXPECT_EQ(TextAttr(24, 79), 0x07);
  bios.SetMode(0x12);
  FillScreen(5);
  // 92h is 12h with bit 7 set: the mode is set without clearing, and the reported mode drops the
  // bit.
  bios.SetMode(0x92);  // mode 12h, memory kept
  EXPECT_EQ(vga.PixelAt(320, 240), 5);
  EXPECT_EQ(bios.CurrentMode(), 0x12);
  bios.SetMode(0x55);  // not a mode this BIOS knows: nothing changes
  EXPECT_EQ(bios.CurrentMode(), 0x12);
  EXPECT_EQ(vga.PixelAt(320, 240), 5);
}

TEST_F(VideoBiosTest, CursorsArePerPageAndMirroredInTheDataArea) {
  bios.SetCursor(0, 3, 10);
  bios.SetCursor(7, 24, 79);
  EXPECT_EQ(bios.GetCursor(0), (CursorPosition{3, 10}));
  EXPECT_EQ(bios.GetCursor(7), (CursorPosition{24, 79}));
  EXPECT_EQ(bios.GetCursor(1), (CursorPosition{0, 0}));
  // Page 0's cursor is the two bytes at 40h:50h, column first; 40h:49h reads 03h although this
  // test set no mode.
  EXPECT_EQ(machine.memory.At(0x40, 0x50)[0], 10);  // column, then row
  EXPECT_EQ(machine.memory.At(0x40, 0x50)[1], 3);
  EXPECT_EQ(*machine.memory.At(0x40, 0x49), 0x03);
}

TEST_F(VideoBiosTest, WriteCharAttrInTextModeWritesCountCellsAndKeepsTheCursor) {
  bios.SetMode(0x03);
  bios.SetCursor(0, 2, 78);
  // Three cells from column 78: (2,78), (2,79) and (3,0); (3,1) keeps the space the mode set
  // wrote.
  bios.WriteCharAttr(0xC4, 0x1F, 3);
  EXPECT_EQ(TextChar(2, 78), 0xC4);
  EXPECT_EQ(TextAttr(2, 79), 0x1F);
  EXPECT_EQ(TextChar(3, 0), 0xC4);  // continues on the next row
  EXPECT_EQ(TextChar(3, 1), 0x20);
  EXPECT_EQ(bios.GetCursor(0), (CursorPosition{2, 78}));
}

TEST_F(VideoBiosTest, WriteCharAttrReplaceDrawsGlyphOnBlackOverTheWholeCell) {
  bios.SetMode(0x12);
  FillScreen(9);
  bios.SetCursor(0, 2, 3);
  // Cells in mode 12h are 8 by 16 pixels, so row 2, column 3 starts at x = 3 * 8 = 24, y = 2 * 16
  // = 32.
  bios.WriteCharAttr('A', 0x0E, 1);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x)
      ASSERT_EQ(vga.PixelAt(24 + x, 32 + y), GlyphBit('A', x, y) ? 14 : 0) << x << "," << y;
  // Left of the cell, right of its last row, and just below it.
  EXPECT_EQ(vga.PixelAt(23, 32), 9);  // neighbours untouched
  EXPECT_EQ(vga.PixelAt(32, 47), 9);
  EXPECT_EQ(vga.PixelAt(24, 48), 9);
  EXPECT_TRUE(vga.RegistersInDefaultState());
}

TEST_F(VideoBiosTest, WriteCharAttrXorLeavesBackgroundAndTwiceRestores) {
  bios.SetMode(0x12);
  FillScreen(9);
  bios.SetCursor(0, 29, 79);
  // Attribute 87h is colour 7 with bit 7 set; row 29, column 79 is the last cell, at x = 632, y =
  // 464. Set pixels become 9 ^ 7 = 14, clear ones keep 9.
  bios.WriteCharAttr(0x82, 0x87, 1);  // é, colour 7 XORed
  int glyphPixels = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) {
      bool on = GlyphBit(0x82, x, y);
      glyphPixels += on;
      ASSERT_EQ(vga.PixelAt(632 + x, 464 + y), on ? (9 ^ 7) : 9) << x << "," << y;
    }
  // Without enough set pixels the XOR check would pass on an empty glyph.
  EXPECT_GT(glyphPixels, 10);
  bios.WriteCharAttr(0x82, 0x87, 1);
  for (int y = 464; y < 480; ++y)
    for (int x = 632; x < 640; ++x) ASSERT_EQ(vga.PixelAt(x, y), 9);
  EXPECT_TRUE(vga.RegistersInDefaultState());
}

// Cells in mode 13h are 8 by 8 on 320-byte rows: row 1, column 2 starts at 8 * 320 + 16 and ends
// at 15 * 320 + 23; 16 * 320 + 16 is below it. Bit 7 of B4h does not select XOR here.
TEST_F(VideoBiosTest, WriteCharAttrInMode13hUsesTheWholeByteAsColor) {
  bios.SetMode(0x13);
  bios.SetCursor(0, 1, 2);
  bios.WriteCharAttr(0xDB, 0xB4, 1);  // full block: every pixel of the 8 x 8 cell
  EXPECT_EQ(vga.ChainedByte(8 * 320 + 16), 0xB4);
  EXPECT_EQ(vga.ChainedByte(15 * 320 + 23), 0xB4);
  EXPECT_EQ(vga.ChainedByte(16 * 320 + 16), 0);
}

TEST_F(VideoBiosTest, TeletypeInTextModeHandlesControlsWrapsAndScrolls) {
  bios.SetMode(0x03);
  // A, B, then CR back to column 0 where C overwrites A; LF goes to row 1 keeping column 1, D
  // moves the cursor to (1,2); three backspaces give 1, 0, 0; E lands at (1,0); both bells only
  // ring the host.
  for (char ch : {'A', 'B', '\r', 'C', '\n', 'D', '\b', '\b', '\b', 'E', '\a', '\a'})
    bios.Teletype(uint8_t(ch));
  EXPECT_EQ(TextChar(0, 0), 'C');
  EXPECT_EQ(TextChar(0, 1), 'B');
  EXPECT_EQ(TextChar(1, 0), 'E');  // BS stops at column 0
  EXPECT_EQ(TextChar(1, 1), 'D');
  EXPECT_EQ(bios.GetCursor(0), (CursorPosition{1, 1}));
  EXPECT_EQ(host.bells, 2);

  // Writing into the last cell wraps to a new line and scrolls everything up.
  bios.SetCursor(0, 24, 79);
  // Row 24 has no next line, so the whole screen moves up a row: Z lands at (23,79), E moves from
  // (1,0) to (0,0), and the new bottom row is spaces with attribute 07h.
  bios.Teletype('Z');
  EXPECT_EQ(bios.GetCursor(0), (CursorPosition{24, 0}));
  EXPECT_EQ(TextChar(23, 79), 'Z');
  EXPECT_EQ(TextChar(0, 0), 'E');
  EXPECT_EQ(TextChar(24, 0), 0x20);
  EXPECT_EQ(TextAttr(24, 0), 0x07);
  // A line feed on the bottom row scrolls again and leaves the cursor on row 24.
  bios.Teletype('\n');
  EXPECT_EQ(TextChar(22, 79), 'Z');
  EXPECT_EQ(bios.GetCursor(0), (CursorPosition{24, 0}));
}

TEST_F(VideoBiosTest, TeletypeInMode12hDrawsInColorAndScrollsAtRow30) {
  bios.SetMode(0x12);
  bios.Teletype(0xDB, 12);  // full block in colour 12
  EXPECT_EQ(vga.PixelAt(0, 0), 12);
  EXPECT_EQ(vga.PixelAt(7, 15), 12);
  EXPECT_EQ(bios.GetCursor(0), (CursorPosition{0, 1}));
  // Cell (29,5) is at x = 40, y = 464; the line feed on row 29 moves it up 16 pixels to y = 448,
  // clears row 464, and keeps the column at 6.
  bios.SetCursor(0, 29, 5);
  bios.Teletype(0xDB, 3);
  bios.Teletype('\n');
  EXPECT_EQ(bios.GetCursor(0), (CursorPosition{29, 6}));
  EXPECT_EQ(vga.PixelAt(40, 448), 3);  // moved up one row of cells
  EXPECT_EQ(vga.PixelAt(40, 464), 0);
  EXPECT_TRUE(vga.RegistersInDefaultState());
}

TEST_F(VideoBiosTest, PaletteRegisterAndDacWritesReadBack) {
  bios.SetMode(0x12);
  // Colour 6 is moved from its default DAC 14h to DAC 06h.
  bios.SetPaletteRegister(6, 0x06);
  bios.SetDacRegister(0x06, 10, 20, 30);
  EXPECT_EQ(bios.ReadPaletteRegister(6), 0x06);
  EXPECT_EQ(bios.ReadDacRegister(bios.ReadPaletteRegister(6)), (DacColor{10, 20, 30}));
  EXPECT_EQ(vga.Dac(0x14), (DacColor{42, 21, 0}));  // the old register is untouched
}

TEST_F(VideoBiosTest, AdapterKindDecidesTheQueriesAndVesa) {
  const struct {
    AdapterKind kind;
    uint8_t displayCombination, egaBl;
    uint16_t vesaAx;
  } cases[] = {
      {AdapterKind::Vga, 0x1A, 0x03, 0x004F},
      {AdapterKind::Ega, 0x00, 0x03, 0x4F02},
      {AdapterKind::None, 0x00, 0x10, 0x4F02},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.kind));
    MachineSettings settings;
    settings.adapter = c.kind;
    // A machine per case, since the adapter kind is a setting given at construction.
    Machine m(settings);
    EXPECT_EQ(m.video.ReadDisplayCombination(), c.displayCombination);
    EXPECT_EQ(m.video.EgaInformation(0x10), c.egaBl);
    // Success is 004Fh; otherwise AX comes back as 4F02h, the function number itself.
    EXPECT_EQ(m.video.VesaSetMode(0x100), c.vesaAx);
    // The 640 by 400 display appears only when the VESA call succeeded.
    EXPECT_EQ(m.vga.Display() == DisplayKind::Chained640x400, c.vesaAx == 0x004F);
  }
}

TEST_F(VideoBiosTest, VesaSetsMode100hAndRefusesUnknownModes) {
  bios.SetMode(0x12);
  // 014Fh: function supported, call failed; the display stays planar.
  EXPECT_EQ(bios.VesaSetMode(0x101), 0x014F);
  EXPECT_EQ(vga.Display(), DisplayKind::Planar640x480);
  // Bit 14 of the mode number asks for a linear frame buffer, which is refused even for mode 100h.
  EXPECT_EQ(bios.VesaSetMode(0x4100), 0x014F);  // no linear frame buffer here
  EXPECT_EQ(bios.VesaSetMode(0x100), 0x004F);
  EXPECT_EQ(vga.Display(), DisplayKind::Chained640x400);
  EXPECT_NE(bios.CurrentMode(), 0x03);
  // The DAC holds the 256-colour defaults, with entry 32 as in mode 13h.
  EXPECT_EQ(bios.ReadDacRegister(32), (DacColor{0, 0, 63}));
  // The processor sees the first 64 KiB through A000h, chained.
  vga.Write(640 + 1, 0x77);
  EXPECT_EQ(vga.ChainedByte(641), 0x77);
}

}  // namespace
}  // namespace pc
