/*
 * Checks the line primitive through the fixture's Line helper, which sets the shape block's raster
 * op and calls DrawLineBetween, then reads the result straight from the planes with Pixel, Region
 * and Snapshot. Fixed cases compare the set of lit pixels in the 32x8 corner. Other tests check
 * that the endpoint exchange is stored in g.shape, that horizontal spans fill whole bytes, that
 * every colour and XOR work, and that random lines follow the ideal line from either end. The last
 * test checks PixelAddress and ReadPixel against hand-set plane bytes. Each test starts from
 * cleared memory or from FillPattern.
 */
#include <cstdlib>
#include <random>
#include <set>
#include <utility>

#include "graphics/primitives.h"
#include "screen_fixture.h"

namespace graphics::testing {
namespace {

using Points = std::set<std::pair<int, int>>;

class DrawLineTest : public ScreenTest {
 protected:
  // Every pixel of the rectangle that is not black.
  Points Lit(int x1, int y1, int x2, int y2) const {
    // Both bounds are inclusive. A std::set of (x, y) pairs makes the comparison with the expected
    // pixels independent of drawing order.
    Points lit;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x)
        if (Pixel(x, y) != 0) lit.insert({x, y});
    return lit;
  }
};

// The endpoints are given in the order passed to Line, together with every pixel that must end up
// lit.
struct LineCase {
  const char* name;
  int x1, y1, x2, y2;
  Points expected;
};

// In "tie steps in y at once", (0,0)-(2,1) puts the ideal y at 0.5 when x is 1, and the expected
// pixel is (1,1), so a tie takes the minor step. The reversed case expects the same set. Pixels
// 6..9 cross the byte boundary at x = 8.
const LineCase kLineCases[] = {
    {"one pixel", 5, 4, 5, 4, {{5, 4}}},
    {"tie steps in y at once", 0, 0, 2, 1, {{0, 0}, {1, 1}, {2, 1}}},
    {"tie from the other end", 2, 1, 0, 0, {{0, 0}, {1, 1}, {2, 1}}},
    {"y-major", 0, 0, 1, 2, {{0, 0}, {1, 1}, {1, 2}}},
    {"diagonal", 0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
    {"upward diagonal across a byte", 6, 3, 9, 0, {{6, 3}, {7, 2}, {8, 1}, {9, 0}}},
    {"vertical, either way", 12, 5, 12, 2, {{12, 2}, {12, 3}, {12, 4}, {12, 5}}},
    {"x-major rising across bytes",
     5,
     2,
     17,
     0,
     {{5, 2},
      {6, 2},
      {7, 2},
      {8, 1},
      {9, 1},
      {10, 1},
      {11, 1},
      {12, 1},
      {13, 1},
      {14, 0},
      {15, 0},
      {16, 0},
      {17, 0}}},
};

TEST_F(DrawLineTest, PlotsTheDescribedPixels) {
  for (const LineCase& c : kLineCases) {
    SCOPED_TRACE(c.name);
    // Clearing between cases keeps one case's pixels from showing up in the next case's set.
    vga().ClearMemory();
    Line(c.x1, c.y1, c.x2, c.y2, 9);
    EXPECT_EQ(Lit(0, 0, 31, 7), c.expected);
    // The set comparison only checks which pixels are non-zero, so this line also checks each
    // one's colour.
    for (const auto& [x, y] : c.expected) EXPECT_EQ(Pixel(x, y), 9);
  }
}

TEST_F(DrawLineTest, ExchangesEndPointsOnlyWhenGivenRightToLeft) {
  struct Case {
    int x1, y1, x2, y2;
    int afterX1, afterY1, afterX2, afterY2;
  };
  // Endpoints are exchanged only when x1 > x2. The vertical case keeps y1 = 9 above y2 = 1 because
  // equal x never triggers the exchange.
  const Case cases[] = {
      {2, 1, 0, 0, 0, 0, 2, 1},    // exchanged, x with x and y with y
      {0, 0, 2, 1, 0, 0, 2, 1},    // already in order
      {30, 7, 3, 7, 3, 7, 30, 7},  // horizontal
      {4, 9, 4, 1, 4, 9, 4, 1},    // vertical: never exchanged
      {100, 50, 99, 99, 99, 99, 100, 50},
  };
  for (const Case& c : cases) {
    Line(c.x1, c.y1, c.x2, c.y2, 3);
    // The exchanged order is read back from g.shape, so the call leaves it stored in the shape
    // block.
    EXPECT_EQ(g.shape.lineX1, c.afterX1);
    EXPECT_EQ(g.shape.lineY1, c.afterY1);
    EXPECT_EQ(g.shape.lineX2, c.afterX2);
    EXPECT_EQ(g.shape.lineY2, c.afterY2);
    EXPECT_EQ(g.shape.lineColor, 3);
  }
}

TEST_F(DrawLineTest, HorizontalLinesChangeExactlyTheirPixels) {
  struct Case {
    int x1, x2;
  };
  // The cases cover a single pixel, a span inside one byte (9..14), a span across one byte
  // boundary (7..8), whole bytes (8..23), the full row and a partial last byte (631..639).
  const Case cases[] = {{3, 12}, {5, 5}, {8, 23}, {0, 639}, {7, 8}, {9, 14}, {631, 639}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x1 << ".." << c.x2);
    FillPattern();
    // Index 0 is row 99, index 1 is row 100 and index 2 is row 101. Region prints one hex digit
    // per pixel, so colour 0x0E appears as 'E'.
    auto before = Region(0, 99, 639, 101);
    Line(c.x1, 100, c.x2, 100, 0x0E);
    auto after = Region(0, 99, 639, 101);
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[2], before[2]);
    for (int x = 0; x < 640; ++x) {
      bool inside = x >= c.x1 && x <= c.x2;
      EXPECT_EQ(after[1][x], inside ? 'E' : before[1][x]) << "x = " << x;
    }
  }
}

// Pixels 8..23 are exactly bytes 1 and 2 of row 0, so colour 15 sets them to 0xFF in all four
// planes. Bytes 0 and 3 keep the fixture's cleared zeros.
TEST_F(DrawLineTest, HorizontalLineFromEightToTwentyThreeFillsTwoWholeBytes) {
  Line(8, 0, 23, 0, 15);
  for (int plane = 0; plane < 4; ++plane) {
    EXPECT_EQ(vga().PlaneByte(plane, 0), 0x00);
    EXPECT_EQ(vga().PlaneByte(plane, 1), 0xFF);
    EXPECT_EQ(vga().PlaneByte(plane, 2), 0xFF);
    EXPECT_EQ(vga().PlaneByte(plane, 3), 0x00);
  }
}

TEST_F(DrawLineTest, ReplaceSetsEveryPlaneFromTheColor) {
  FillPattern();
  for (uint8_t color = 0; color < 16; ++color) {
    // Drawing over the pattern means colour 0 and every other colour must clear the plane bits the
    // pattern had set, not only set bits.
    Line(10, 20 + color, 200, 60 + color, color);
    EXPECT_EQ(Pixel(10, 20 + color), color);
    // The far end is read with the library's own ReadPixel, which cross-checks it against the
    // direct plane reader.
    EXPECT_EQ(ReadPixel(g, 200, int16_t(60 + color)), color);
  }
}

TEST_F(DrawLineTest, XorCombinesWithTheScreenAndTwiceRestoresIt) {
  FillPattern();
  const auto before = Snapshot();
  const uint8_t underneath = Pixel(300, 200);
  // A one-pixel line XORs the colour with what lies underneath. The next call restores the pixel
  // before the longer lines run.
  Line(300, 200, 300, 200, 0x0A, kXor);
  EXPECT_EQ(Pixel(300, 200), underneath ^ 0x0A);
  Line(300, 200, 300, 200, 0x0A, kXor);

  const int lines[][4] = {{0, 0, 639, 479}, {639, 0, 0, 479},  {5, 7, 5, 400},
                          {3, 12, 600, 12}, {17, 30, 20, 300}, {600, 470, 1, 469}};
  for (const auto& l : lines) {
    Line(l[0], l[1], l[2], l[3], 0x0F, kXor);
    // Colour 0x0F flips every plane bit, so any pixel drawn must change the snapshot.
    EXPECT_NE(Snapshot(), before);
    Line(l[0], l[1], l[2], l[3], 0x0F, kXor);
    // The second pass only restores the screen if each pixel is drawn exactly once per call,
    // because a pixel drawn twice would be flipped back.
    EXPECT_EQ(Snapshot(), before);
  }
}

// Any line: one pixel per step of the major axis, each within half a pixel of the ideal
// line (ties go to the minor step), the same from either end, nothing else touched.
TEST_F(DrawLineTest, RandomLinesFollowTheIdealLine) {
  // A fixed seed makes the 60 lines the same on every run.
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> xs(0, 639), ys(0, 479);
  for (int n = 0; n < 60; ++n) {
    const int x1 = xs(random), y1 = ys(random);
    int x2 = xs(random), y2 = ys(random);
    // Every fifth line has x2 at most 8 pixels right of x1, clamped at 639. With a random y2 this
    // mostly gives steep y-major lines.
    if (n % 5 == 0) x2 = std::min(639, x1 + int(random() % 9));  // short and steep ones
    SCOPED_TRACE(::testing::Message() << "(" << x1 << "," << y1 << ")-(" << x2 << "," << y2 << ")");
    vga().ClearMemory();
    Line(x1, y1, x2, y2, 1);
    const auto forward = Snapshot();
    vga().ClearMemory();
    Line(x2, y2, x1, y1, 1);
    // Drawing the line from the other end must produce the same planes.
    EXPECT_EQ(Snapshot(), forward);

    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    // A 45-degree line counts as x-major. A single point (dx = dy = 0) falls to y-major with major
    // 0, so it must light exactly one pixel.
    const bool xMajor = dx >= dy && dx != 0;
    const int major = xMajor ? dx : dy;
    int lit = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) lit += Pixel(x, y) != 0;
    EXPECT_EQ(lit, major + 1);
    EXPECT_EQ(Pixel(x1, y1), 1);
    EXPECT_EQ(Pixel(x2, y2), 1);
    const int left = std::min(x1, x2), top = std::min(y1, y2);
    // The distance check measures from the leftmost endpoint, which is (left, leftY).
    const int leftY = x1 <= x2 ? y1 : y2;
    // Each step of the major axis is scanned across the full minor extent of the bounding box.
    for (int i = 0; i <= major; ++i) {
      int found = 0;
      for (int j = 0; j <= (xMajor ? dy : dx); ++j) {
        int x = xMajor ? left + i : left + j;
        int y = xMajor ? top + j : top + i;
        if (Pixel(x, y) == 0) continue;
        ++found;
        // Distance from the ideal line along the minor axis, in units of 1/(2 major).
        long along = xMajor ? x - left : std::abs(y - leftY);
        long across = xMajor ? std::abs(y - leftY) : x - left;
        long minor = xMajor ? dy : dx;
        // The condition |2·across·major − 2·along·minor| ≤ major means the pixel is off the ideal
        // line by at most half a pixel. For (0,0)-(2,1), the pixel (1,1) gives |4 − 2| = 2 ≤ 2.
        EXPECT_LE(std::abs(2 * across * major - 2 * along * minor), major);
      }
      // Several pixels could pass the distance bound on a tie, but only one may be lit per step.
      EXPECT_EQ(found, 1) << "step " << i;
    }
  }
}

TEST_F(DrawLineTest, PixelAddressAndReadPixel) {
  // The byte is y·80 + x/8 and the bit is 7 − x%8. For example, (639, 479) gives 38320 + 79 =
  // 38399 and bit 0.
  EXPECT_EQ(PixelAddress(0, 0), (PixelLocation{0, 7}));
  EXPECT_EQ(PixelAddress(7, 0), (PixelLocation{0, 0}));
  EXPECT_EQ(PixelAddress(8, 1), (PixelLocation{81, 7}));
  EXPECT_EQ(PixelAddress(639, 479), (PixelLocation{38399, 0}));

  for (int plane = 0; plane < 4; ++plane) vga().SetPlaneByte(plane, 81, 0);
  // Bit 6 (0x40) of byte 81 is x = 8 + 1 = 9 in row 1.
  vga().SetPlaneByte(0, 81, 0x40);  // pixel (9, 1): B
  vga().SetPlaneByte(2, 81, 0x40);  //               R
  vga().SetPlaneByte(3, 81, 0x01);  // pixel (15, 1): I
  // Planes 0 and 2 give 1 + 4 = 5, and plane 3 alone gives 8. Pixel (8,1) is bit 7, which no plane
  // has set.
  EXPECT_EQ(ReadPixel(g, 9, 1), 5);
  EXPECT_EQ(ReadPixel(g, 15, 1), 8);
  EXPECT_EQ(ReadPixel(g, 8, 1), 0);
  EXPECT_TRUE(vga().RegistersInDefaultState());
}

}  // namespace
}  // namespace graphics::testing
