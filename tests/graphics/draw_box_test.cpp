/*
 * Tests the box primitive, which draws a top and left edge in the line colour, a right and bottom
 * edge in the shade colour, and fills the inside. Each test clears or patterns the fixture's VGA
 * screen, calls Box, and reads the result back through Region, Pixel or Snapshot. Where edges
 * overlap, the colour that is left shows the order they were drawn in.
 */
#include <string>
#include <vector>

#include "graphics/primitives.h"
#include "screen_fixture.h"

namespace graphics::testing {
namespace {

using Rows = std::vector<std::string>;
class DrawBoxTest : public ScreenTest {};

// Line colour 1 (L), fill 2 (F), shade 4 (S) on black.
struct BoxCase {
  const char* name;
  int x1, y1, x2, y2;
  Rows expected;  // pixels 0..5 x 0..3
};

// Corner order does not matter: the first two cases draw the same box. With zero width or height,
// later edges cover earlier ones. In the zero-height row the shade bottom edge covers the top
// edge, and the left edge leaves colour 1 at x 0.
const BoxCase kBoxCases[] = {
    {"corners (3,2)-(0,0)", 3, 2, 0, 0, {"111400", "122400", "144400", "000000"}},
    {"corners (0,0)-(3,2)", 0, 0, 3, 2, {"111400", "122400", "144400", "000000"}},
    {"zero width: edges only", 2, 0, 2, 3, {"001000", "001000", "001000", "001000"}},
    {"zero height: edges only", 0, 1, 4, 1, {"000000", "144440", "000000", "000000"}},
    {"one pixel", 1, 1, 1, 1, {"000000", "010000", "000000", "000000"}},
    {"two by two: no room inside", 1, 1, 2, 2, {"000000", "014000", "014000", "000000"}},
};

TEST_F(DrawBoxTest, EdgesAndInteriorLayout) {
  for (const BoxCase& c : kBoxCases) {
    SCOPED_TRACE(c.name);
    vga().ClearMemory();
    Box(c.x1, c.y1, c.x2, c.y2, 1, 2, 4);
    EXPECT_EQ(Region(0, 0, 5, 3), c.expected);
  }
}

TEST_F(DrawBoxTest, LeavesTheLineFieldsOnTheLeftEdge) {
  // These start at 77 so the checks below prove that Box sets them.
  g.shape.lineX1 = 77;
  g.shape.lineY2 = 77;
  Box(30, 40, 10, 20, 15, 7, 0);
  // The line fields end as the left edge, from the smaller corner (10,20) to (10,40). The box
  // fields keep the corners in the order they were passed.
  EXPECT_EQ(g.shape.lineX1, 10);
  EXPECT_EQ(g.shape.lineX2, 10);
  EXPECT_EQ(g.shape.lineY1, 20);
  EXPECT_EQ(g.shape.lineY2, 40);
  EXPECT_EQ(g.shape.lineColor, 15);
  EXPECT_EQ(g.shape.fillColor, 7);
  EXPECT_EQ(g.shape.shadeColor, 0);
  EXPECT_EQ(g.shape.boxX1, 30);
  EXPECT_EQ(g.shape.boxY1, 40);
  EXPECT_EQ(g.shape.boxX2, 10);
  EXPECT_EQ(g.shape.boxY2, 20);
}

TEST_F(DrawBoxTest, RaisedBoxOverWholeBytes) {
  FillPattern();
  const Rows around = Region(0, 9, 639, 9);
  Box(16, 10, 631, 30, 15, 7, 0);
  EXPECT_EQ(Region(0, 9, 639, 9), around);
  EXPECT_EQ(Pixel(16, 10), 15);
  EXPECT_EQ(Pixel(631, 10), 0);  // the right edge comes after the top edge
  EXPECT_EQ(Pixel(16, 30), 15);  // and the left edge after the bottom edge
  EXPECT_EQ(Pixel(631, 30), 0);
  for (int y = 11; y < 30; ++y) {
    std::string row = Region(16, y, 631, y)[0];
    // Region gives colour 15 as 'F': the left edge, then 614 fill pixels, then the shade-coloured
    // right edge.
    EXPECT_EQ(row, "F" + std::string(614, '7') + "0") << "row " << y;
  }
  EXPECT_EQ(Region(17, 30, 631, 30)[0], std::string(615, '0'));
}

TEST_F(DrawBoxTest, XorTwiceRestoresTheScreen) {
  FillPattern();
  const auto before = Snapshot();
  const int boxes[][4] = {{0, 0, 639, 479}, {100, 3, 5, 200}, {7, 7, 7, 90}, {1, 2, 600, 2}};
  for (const auto& b : boxes) {
    Box(b[0], b[1], b[2], b[3], 15, 6, 9, kXor);
    EXPECT_NE(Snapshot(), before);
    Box(b[0], b[1], b[2], b[3], 15, 6, 9, kXor);
    EXPECT_EQ(Snapshot(), before);
  }
}

TEST_F(DrawBoxTest, XorAppliesBothEdgeColorsToACorner) {
  // Fill 0 leaves the inside unchanged under XOR, so only the corners show edges drawn over each
  // other.
  Box(10, 10, 20, 20, 0x03, 0x00, 0x05, kXor);
  EXPECT_EQ(Pixel(20, 10), 0x03 ^ 0x05);  // top edge, then right edge
  EXPECT_EQ(Pixel(10, 20), 0x05 ^ 0x03);  // bottom edge, then left edge
  EXPECT_EQ(Pixel(10, 10), 0x03 ^ 0x03);  // top and left edge
  EXPECT_EQ(Pixel(20, 20), 0x05 ^ 0x05);  // bottom and right edge
}

}  // namespace
}  // namespace graphics::testing
