#include <string>
#include <vector>

#include "graphics/primitives.h"
#include "screen_fixture.h"

namespace graphics::testing {
namespace {

using Rows = std::vector<std::string>;

class FillAreaTest : public ScreenTest {
 protected:
  int CountOnScreen(uint8_t color) const {
    int n = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) n += Pixel(x, y) == color;
    return n;
  }
};

TEST_F(FillAreaTest, OnePixelRegionColorsThatPixelOnly) {
  SetFillLimits(g, 0, 0, 636, 479);
  Line(100, 100, 100, 100, 3);
  Line(0, 200, 0, 200, 3);
  FillArea(g, 100, 100, 9);
  EXPECT_EQ(Region(99, 99, 101, 101), (Rows{"000", "090", "000"}));
  EXPECT_EQ(CountOnScreen(9), 1);
  EXPECT_EQ(Pixel(0, 200), 3);
  EXPECT_TRUE(vga().RegistersInDefaultState());
}

TEST_F(FillAreaTest, RectangleIsFilledFromAnySeed) {
  SetFillLimits(g, 0, 0, 636, 479);
  const int left = 13, top = 20, right = 42, bottom = 31;
  const int seeds[][2] = {{13, 20}, {42, 31}, {42, 20}, {13, 31}, {27, 25},
                          {16, 20}, {40, 31}, {13, 26}, {42, 24}};
  for (const auto& seed : seeds) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed[0] << "," << seed[1]);
    vga().ClearMemory();
    Box(left, top, right, bottom, 5, 5, 5);
    FillArea(g, int16_t(seed[0]), int16_t(seed[1]), 12);
    EXPECT_EQ(CountOnScreen(12), (right - left + 1) * (bottom - top + 1));
    EXPECT_EQ(CountOnScreen(5), 0);
    for (int y = top; y <= bottom; ++y)
      EXPECT_EQ(Region(left - 1, y, right + 1, y)[0], "0" + std::string(30, 'C') + "0");
    EXPECT_EQ(g.shape.lineColor, 12);
  }
}

TEST_F(FillAreaTest, SpansEndAtTheRightFillLimit) {
  SetFillLimits(g, 0, 0, 20, 479);
  Box(10, 5, 30, 8, 5, 5, 5);
  FillArea(g, 12, 6, 1);
  for (int y = 5; y <= 8; ++y)
    EXPECT_EQ(Region(9, y, 31, y)[0], "0" + std::string(11, '1') + std::string(10, '5') + "0");
}

// The editor's arrows: outlines from A to B, B to C and A to C in colour 0 on the grey
// of the buttons, filled with 0 from the seed. Because the walk follows one span per
// row and tests only some columns of it, a few pixels inside stay grey.
struct Arrow {
  const char* name;
  int ax, ay, bx, by, cx, cy, seedX, seedY;
  int left, top;  // of the picture below
  Rows picture;
};

// clang-format off
const Arrow kArrows[] = {
    {"up", 43, 11, 48, 6, 53, 11, 47, 9, 43, 6,
     {"77777077777",
      "77770707777",  // one pixel inside the tip stays grey
      "77700000777",
      "77000000077",
      "70000000007",
      "00000000000"}},
    {"down", 43, 413, 48, 418, 53, 413, 47, 416, 43, 413,
     {"00000000000",
      "70000000007",
      "77000000077",
      "77700000777",
      "77770707777",  // the downward pass never reaches the tip
      "77777077777"}},
    {"left", 51, 437, 46, 432, 51, 427, 50, 430, 46, 427,
     {"777770",
      "777700",
      "777000",
      "770000",
      "700000",
      "000000",
      "700000",
      "770000",
      "777000",
      "777700",
      "777770"}},
    {"right", 630, 437, 635, 432, 630, 427, 632, 432, 630, 427,
     {"077777",
      "007777",
      "070777",  // stays grey
      "000077",
      "000007",
      "000000",
      "000007",
      "000077",
      "070777",  // stays grey
      "007777",
      "077777"}},
};
// clang-format on

TEST_F(FillAreaTest, EditorArrowGlyphs) {
  Box(0, 0, 639, 479, 7, 7, 7);
  SetFillLimits(g, 0, 0, 636, 479);
  int black = 0;
  for (const Arrow& a : kArrows) {
    SCOPED_TRACE(a.name);
    Line(a.ax, a.ay, a.bx, a.by, 0);
    Line(a.bx, a.by, a.cx, a.cy, 0);
    Line(a.ax, a.ay, a.cx, a.cy, 0);
    FillArea(g, int16_t(a.seedX), int16_t(a.seedY), 0);
    const int width = int(a.picture[0].size()), height = int(a.picture.size());
    EXPECT_EQ(Region(a.left, a.top, a.left + width - 1, a.top + height - 1), a.picture);
    for (const std::string& row : a.picture)
      for (char c : row) black += c == '0';
    EXPECT_TRUE(vga().RegistersInDefaultState());
  }
  EXPECT_EQ(CountOnScreen(0), black);  // nothing outside the triangles
}

}  // namespace
}  // namespace graphics::testing
