// Screen pictures: every display kind composed through the attribute registers and
// the DAC, the font's legibility, and PNG files that read back to the same pixels.
#include "pc/vga/screen_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <vector>

#include "hosts/realtime/png_file.h"
#include "pc/bios/video_bios.h"
#include "pc/machine.h"

namespace pc {
namespace {

constexpr uint32_t Rgb(uint8_t r, uint8_t g, uint8_t b) {
  return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | 0xFF000000u;
}

class ScreenImageTest : public ::testing::Test {
 protected:
  void SetPixel(int x, int y, uint8_t color) {
    uint32_t offset = uint32_t(y) * 80 + x / 8;
    uint8_t bit = uint8_t(0x80 >> (x & 7));
    for (int p = 0; p < 4; ++p) {
      uint8_t old = machine.vga.PlaneByte(p, offset);
      machine.vga.SetPlaneByte(p, offset, (color >> p) & 1 ? old | bit : old & ~bit);
    }
  }
  uint32_t At(const ScreenImage& image, int x, int y) {
    return image.pixels[size_t(y) * image.width + x];
  }

  Machine machine;
};

TEST_F(ScreenImageTest, Mode12hGoesThroughAttributeRegistersAndDac) {
  machine.video.SetMode(0x12);
  for (int c = 0; c < 16; ++c) SetPixel(100 + c, 7, uint8_t(c));
  SetPixel(639, 479, 6);
  ScreenImage image = ComposeFrame(machine.vga);
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 480);
  EXPECT_EQ(At(image, 100 + 6, 7), Rgb(170, 85, 0));
  EXPECT_EQ(At(image, 100 + 7, 7), Rgb(170, 170, 170));
  EXPECT_EQ(At(image, 100 + 15, 7), Rgb(255, 255, 255));
  EXPECT_EQ(At(image, 100 + 8, 7), Rgb(85, 85, 85));
  EXPECT_EQ(At(image, 639, 479), Rgb(170, 85, 0));
  EXPECT_EQ(At(image, 0, 0), Rgb(0, 0, 0));

  // Colour 6 remapped to DAC register 3Fh shows white; changing DAC 3Fh follows.
  machine.video.SetPaletteRegister(6, 0x3F);
  machine.video.SetDacRegister(0x3F, 63, 0, 32);
  // Colour plane enable without plane 3 shows colour 15 as colour 7.
  machine.vga.SetAttributeRegister(vgareg::kAttrColorPlaneEnable, 0x07);
  ComposeFrame(machine.vga, image);
  EXPECT_EQ(At(image, 100 + 6, 7), Rgb(255, 0, 130));
  EXPECT_EQ(At(image, 100 + 15, 7), Rgb(170, 170, 170));
  EXPECT_EQ(At(image, 100 + 14, 7), Rgb(255, 0, 130));  // 14 -> 6 -> DAC 3Fh
}

// Every pixel of a varied screen against the plain per-pixel path: plane bits to colour,
// colour to attribute register, register to DAC, 6 bits to 8.
TEST_F(ScreenImageTest, Mode12hEveryPixelMatchesItsColorIndex) {
  machine.video.SetMode(0x12);
  uint32_t seed = 7;
  for (uint32_t offset = 0; offset < 80 * 480; ++offset)
    for (int p = 0; p < 4; ++p) {
      seed = seed * 1103515245u + 12345u;
      machine.vga.SetPlaneByte(p, offset, uint8_t(seed >> 16));
    }
  ScreenImage image = ComposeFrame(machine.vga);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      DacColor c = machine.vga.Dac(machine.vga.AttributePalette(machine.vga.PixelAt(x, y)));
      ASSERT_EQ(At(image, x, y), Rgb(Widen6(c.red), Widen6(c.green), Widen6(c.blue)))
          << x << "," << y;
    }
}

// A host composes only the rows that changed: the rows asked for are as a whole frame
// shows them, the others keep what they had.
TEST_F(ScreenImageTest, ComposeRowsRedrawsOnlyTheRowsAskedFor) {
  machine.video.SetMode(0x12);
  ScreenImage image;
  ComposeRows(machine.vga, image, 0, 479, PixelLayout{});
  EXPECT_EQ(image.pixels, ComposeFrame(machine.vga).pixels);
  const ScreenImage before = image;
  for (int x = 0; x < 640; x += 3) {
    SetPixel(x, 10, 4);
    SetPixel(x, 11, 5);
    SetPixel(x, 300, 6);
  }
  ComposeRows(machine.vga, image, 10, 11, PixelLayout{});
  const ScreenImage whole = ComposeFrame(machine.vga);
  for (int y : {9, 10, 11, 12, 300}) {
    const ScreenImage& expected = (y == 10 || y == 11) ? whole : before;
    for (int x = 0; x < 640; ++x) ASSERT_EQ(At(image, x, y), At(expected, x, y)) << x << "," << y;
  }
}

// The channels go where the layout says: here 00RRGGBB with the alpha on top, the order
// of a typical X11 window.
TEST_F(ScreenImageTest, ComposeRowsPacksTheChannelsInTheLayoutGiven) {
  machine.video.SetMode(0x12);
  machine.video.SetDacRegister(machine.vga.AttributePalette(2), 63, 32, 1);
  SetPixel(5, 7, 2);
  ScreenImage image;
  ComposeRows(machine.vga, image, 0, 479, PixelLayout{16, 8, 0, 24});
  EXPECT_EQ(At(image, 5, 7), 0xFFFF8204u);
  EXPECT_EQ(At(ComposeFrame(machine.vga), 5, 7), Rgb(0xFF, 0x82, 0x04));
  // Another display composes whole, whatever rows are asked for.
  machine.video.SetMode(0x03);
  ComposeRows(machine.vga, image, 10, 10, PixelLayout{});
  EXPECT_EQ(image.height, 400);
  EXPECT_EQ(image.pixels, ComposeFrame(machine.vga).pixels);
}

TEST_F(ScreenImageTest, TextModeUsesFontAndAttributeColors) {
  machine.video.SetMode(0x03);
  machine.video.SetCursor(0, 1, 2);
  machine.video.WriteCharAttr(0xDB, 0x1E, 1);  // full block, yellow on blue
  machine.video.SetCursor(0, 24, 79);
  machine.video.WriteCharAttr(' ', 0xC0, 1);  // blink bit: background stays red
  ScreenImage image = ComposeFrame(machine.vga);
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 400);
  EXPECT_EQ(At(image, 16, 16), Rgb(255, 255, 85));
  EXPECT_EQ(At(image, 23, 31), Rgb(255, 255, 85));
  EXPECT_EQ(At(image, 639, 399), Rgb(170, 0, 0));
  EXPECT_EQ(At(image, 0, 0), Rgb(0, 0, 0));
  machine.video.SetCursor(0, 0, 0);
  machine.video.WriteCharAttr(' ', 0x70, 1);
  ComposeFrame(machine.vga, image);
  EXPECT_EQ(At(image, 4, 8), Rgb(170, 170, 170));
}

TEST_F(ScreenImageTest, ChainedModesReadDisplayMemoryLinearlyThroughTheDac) {
  machine.video.SetMode(0x13);
  machine.vga.Write(199 * 320 + 319, 40);  // bright red in the default palette
  machine.vga.Write(0, 0x20);
  ScreenImage image = ComposeFrame(machine.vga);
  ASSERT_EQ(image.width, 320);
  ASSERT_EQ(image.height, 200);
  EXPECT_EQ(At(image, 319, 199), Rgb(255, 0, 0));
  EXPECT_EQ(At(image, 0, 0), Rgb(0, 0, 255));

  ASSERT_EQ(machine.video.VesaSetMode(0x100), 0x004F);
  machine.vga.SetChainedByte(399 * 640 + 639, 15);  // beyond the 64 KiB window
  machine.vga.Write(102 * 640 + 5, 4);              // inside it
  ComposeFrame(machine.vga, image);
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 400);
  EXPECT_EQ(At(image, 639, 399), Rgb(255, 255, 255));
  EXPECT_EQ(At(image, 5, 102), Rgb(170, 0, 0));
}

// Every code has a picture, pictures are distinct, and the line-drawing characters
// join their neighbours at the cell edges.
TEST(FontTest, AllCodesAreDistinctAndBoxDrawingReachesTheEdges) {
  std::set<std::vector<uint8_t>> seen;
  for (int ch = 0; ch < 256; ++ch) {
    const uint8_t* g = VideoBios::Glyph(uint8_t(ch));
    std::vector<uint8_t> rows(g, g + 16);
    bool blank = ch == 0x00 || ch == 0x20 || ch == 0xFF;
    bool empty = std::all_of(rows.begin(), rows.end(), [](uint8_t r) { return r == 0; });
    EXPECT_EQ(empty, blank) << std::hex << ch;
    if (!blank) {
      EXPECT_TRUE(seen.insert(rows).second) << "duplicate glyph " << std::hex << ch;
    }
  }
  // Horizontal strokes reach both sides, vertical strokes the top and the bottom.
  const struct {
    uint8_t ch;
    bool left, right, top, bottom;
  } box[] = {
      {0xC4, true, true, false, false}, {0xB3, false, false, true, true},
      {0xDA, false, true, false, true}, {0xBF, true, false, false, true},
      {0xC0, false, true, true, false}, {0xD9, true, false, true, false},
      {0xC5, true, true, true, true},   {0xCD, true, true, false, false},
      {0xBA, false, false, true, true}, {0xC9, false, true, false, true},
      {0xBC, true, false, true, false}, {0xCE, true, true, true, true},
  };
  for (const auto& b : box) {
    SCOPED_TRACE(testing::Message() << std::hex << int(b.ch));
    const uint8_t* g = VideoBios::Glyph(b.ch);
    bool left = false, right = false;
    for (int r = 0; r < 16; ++r) {
      left |= (g[r] & 0x80) != 0;
      right |= (g[r] & 0x01) != 0;
    }
    EXPECT_EQ(left, b.left);
    EXPECT_EQ(right, b.right);
    EXPECT_EQ(g[0] != 0, b.top);
    EXPECT_EQ(g[15] != 0, b.bottom);
  }
  // The 8 x 8 font of mode 13h has a picture for every visible code too.
  for (int ch = 1; ch < 255; ++ch) {
    if (ch == 0x20) continue;
    const uint8_t* g = VideoBios::Glyph8x8(uint8_t(ch));
    EXPECT_TRUE(std::any_of(g, g + 8, [](uint8_t r) { return r != 0; })) << std::hex << ch;
  }
}

TEST_F(ScreenImageTest, PngRoundTripKeepsEveryPixel) {
  machine.video.SetMode(0x12);
  for (int y = 0; y < 480; y += 3)
    for (int x = (y * 7) % 11; x < 640; x += 5) SetPixel(x, y, uint8_t((x ^ y) & 15));
  machine.video.SetDacRegister(0x14, 1, 2, 3);
  ScreenImage image = ComposeFrame(machine.vga);
  auto dir = std::filesystem::path(PV_BINARY_DIR) / "test_output";
  std::filesystem::create_directories(dir);
  std::string path = (dir / "screen_image_round_trip.png").string();
  Result<void, std::string> written = WritePng(image, path);
  ASSERT_TRUE(written.ok()) << written.error();
  Result<ScreenImage, std::string> read = ReadPng(path);
  ASSERT_TRUE(read.ok()) << read.error();
  const ScreenImage& back = read.value();
  EXPECT_EQ(back.width, 640);
  EXPECT_EQ(back.height, 480);
  EXPECT_TRUE(back.pixels == image.pixels);

  // The font sheet, for a person to look at: all 256 codes in text mode.
  machine.video.SetMode(0x03);
  for (int ch = 0; ch < 256; ++ch) {
    machine.video.SetCursor(0, uint8_t(2 + ch / 32), uint8_t(8 + (ch % 32) * 2));
    machine.video.WriteCharAttr(uint8_t(ch), 0x1F, 1);
  }
  Result<void, std::string> sheet =
      WritePng(ComposeFrame(machine.vga), (dir / "font_cp437.png").string());
  ASSERT_TRUE(sheet.ok()) << sheet.error();
}

TEST(PngTest, FailuresReportAMessage) {
  Result<ScreenImage, std::string> read = ReadPng("/nonexistent/x.png");
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error().rfind("/nonexistent/x.png: ", 0), 0u) << read.error();
  ScreenImage image;
  image.width = 4;
  image.height = 4;  // no pixels: refused, not written out of bounds
  Result<void, std::string> written = WritePng(image, "/tmp/never_written.png");
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error(), "/tmp/never_written.png: bad image size");
  EXPECT_FALSE(std::filesystem::exists("/tmp/never_written.png"));
}

}  // namespace
}  // namespace pc
