/*
 * Checks ReadPalette and ReadColorMap against the sixteen colours mode 12h starts with.
 * ReadPalette writes 48 bytes as red, green, blue, each intensity times four. ReadColorMap writes
 * 48 bytes as blue, green, red, unscaled. Both read, for each colour, the DAC register that its
 * palette register names. Guard bytes after the 48 show that nothing more is written.
 */
#include "graphics/palette.h"

#include <array>

#include "screen_fixture.h"

namespace graphics::testing {
namespace {

class PaletteTest : public ScreenTest {
 protected:
  // The video mode is set to 0x12 on top of the fixture's setup, so the palette and DAC hold the
  // values in kModeColors.
  PaletteTest() { machine().video.SetMode(0x12); }
};

struct Rgb {
  uint8_t red, green, blue;
};

// The sixteen colours mode 12h starts with, as 6-bit DAC intensities.
const Rgb kModeColors[16] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                             {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                             {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                             {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};

TEST_F(PaletteTest, ReadPaletteGivesRedGreenBlueTimesFour) {
  // The two extra bytes are filled with 0xEE so that any write past byte 48 shows.
  std::array<uint8_t, 50> map;
  map.fill(0xEE);
  ReadPalette(g, map.data());
  EXPECT_EQ(map[3 * 15], 252);  // 63 becomes 252, not 255
  EXPECT_EQ(map[3 * 7 + 1], 168);
  // Colour 6 is (42, 21, 0), which scales to 168, 84, 0.
  EXPECT_EQ(map[3 * 6], 168);
  EXPECT_EQ(map[3 * 6 + 1], 84);
  EXPECT_EQ(map[3 * 6 + 2], 0);
  for (int i = 0; i < 16; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(map[3 * i], kModeColors[i].red * 4);
    EXPECT_EQ(map[3 * i + 1], kModeColors[i].green * 4);
    EXPECT_EQ(map[3 * i + 2], kModeColors[i].blue * 4);
  }
  EXPECT_EQ(map[48], 0xEE);  // exactly 48 bytes
  EXPECT_EQ(map[49], 0xEE);
}

TEST_F(PaletteTest, ReadColorMapGivesBlueGreenRedUnscaled) {
  // One guard byte follows the 48 that are expected.
  std::array<uint8_t, 49> map;
  map.fill(0xEE);
  ReadColorMap(g, map.data());
  // Colour 6 comes out in blue, green, red order, unscaled: 0, 21, 42.
  EXPECT_EQ(map[3 * 6], 0);
  EXPECT_EQ(map[3 * 6 + 1], 21);
  EXPECT_EQ(map[3 * 6 + 2], 42);
  for (int i = 0; i < 16; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(map[3 * i], kModeColors[i].blue);
    EXPECT_EQ(map[3 * i + 1], kModeColors[i].green);
    EXPECT_EQ(map[3 * i + 2], kModeColors[i].red);
  }
  EXPECT_EQ(map[48], 0xEE);
}

TEST_F(PaletteTest, ColorIsReadFromTheDacRegisterItsPaletteRegisterNames) {
  machine().video.SetDacRegister(40, 10, 20, 30);
  machine().video.SetDacRegister(3, 1, 2, 3);  // colour 3 no longer shows DAC 3
  // Colour 3 now shows DAC register 40, so its entries must come from 40 and not from the
  // rewritten DAC 3.
  machine().video.SetPaletteRegister(3, 40);
  std::array<uint8_t, 48> palette{}, colorMap{};
  ReadPalette(g, palette.data());
  ReadColorMap(g, colorMap.data());
  // Colour 3's entries are bytes 9..11: 10·4, 20·4, 30·4. The colour map holds the same values
  // reversed and unscaled: 30, 20, 10.
  EXPECT_EQ(palette[9], 40);
  EXPECT_EQ(palette[10], 80);
  EXPECT_EQ(palette[11], 120);
  EXPECT_EQ(colorMap[9], 30);
  EXPECT_EQ(colorMap[10], 20);
  EXPECT_EQ(colorMap[11], 10);
  EXPECT_EQ(palette[12], 42 * 4);  // colour 4 untouched
}

}  // namespace
}  // namespace graphics::testing
