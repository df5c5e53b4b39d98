/*
 * Checks DrawPicture, which copies a PlanePicture onto the screen planes. The picture gives a byte
 * column, a row, a width in bytes, a height in rows, and one data pointer per plane. Each plane's
 * data is row-major, width bytes per row. The tests check that only the rectangle changes, that
 * the plane bits make up the colour, and that lines and pictures leave the controller usable for
 * each other.
 */
#include "graphics/plane_picture.h"

#include <array>
#include <vector>

#include "screen_fixture.h"

namespace graphics::testing {
namespace {

class PlanePictureTest : public ScreenTest {};

TEST_F(PlanePictureTest, CopiesEachPlaneIntoItsRectangleOnly) {
  // 3 bytes x 4 rows at byte column 2, row 5; each plane's bytes distinct.
  std::array<std::vector<uint8_t>, 4> data;
  for (int plane = 0; plane < 4; ++plane)
    for (int i = 0; i < 12; ++i) data[plane].push_back(uint8_t(0x11 * plane + 0x1D * i + 1));
  const PlanePicture picture{
      2, 5, 3, 4, data[0].data(), data[1].data(), data[2].data(), data[3].data()};
  FillPattern();
  const auto before = Snapshot();
  DrawPicture(g, picture);
  EXPECT_TRUE(vga().RegistersInDefaultState());
  const auto after = Snapshot();
  int wrong = 0;
  for (int plane = 0; plane < 4; ++plane)
    for (uint32_t offset = 0; offset < 38400; ++offset) {
      const uint32_t row = offset / 80, col = offset % 80;
      const bool inside = row >= 5 && row < 9 && col >= 2 && col < 5;
      // A byte's place in the plane data is (row − 5)·3 + col − 2. For example, row 6, column 3
      // takes data byte 4.
      const uint8_t expected =
          inside ? data[plane][(row - 5) * 3 + col - 2] : before[plane * 38400 + offset];
      // A snapshot holds the four planes one after another, 38400 bytes each.
      wrong += after[plane * 38400 + offset] != expected;
    }
  EXPECT_EQ(wrong, 0);
}

TEST_F(PlanePictureTest, PlaneDataGivesTheColors) {
  struct Case {
    uint8_t b, g, r, i, color;
  };
  // The four data pointers supply colour bits 0..3 in order, so full B and G bytes give 1 + 2 = 3.
  const Case cases[] = {{0x00, 0x00, 0x00, 0x00, 0},
                        {0xFF, 0xFF, 0x00, 0x00, 3},
                        {0x00, 0x00, 0x00, 0xFF, 8},
                        {0xFF, 0xFF, 0xFF, 0xFF, 15}};
  for (const Case& c : cases) {
    FillPattern();
    // 5 bytes by 35 rows is 175 bytes per plane, covering pixels 0..39 by 0..34.
    const std::vector<uint8_t> b(5 * 35, c.b), gr(5 * 35, c.g), r(5 * 35, c.r), i(5 * 35, c.i);
    DrawPicture(g, PlanePicture{0, 0, 5, 35, b.data(), gr.data(), r.data(), i.data()});
    int wrong = 0;
    for (int y = 0; y < 35; ++y)
      for (int x = 0; x < 40; ++x) wrong += Pixel(x, y) != c.color;
    EXPECT_EQ(wrong, 0) << "colour " << int(c.color);
  }
}

TEST_F(PlanePictureTest, LinesAndPicturesDoNotDisturbEachOther) {
  const std::vector<uint8_t> b(10, 0xFF), zero(10, 0x00);
  Line(0, 3, 639, 3, 9);  // leaves the controller as it found it
  // Byte column 10 covers pixels 80..95 in rows 0..4. Planes 0 and 1 are set, which gives colour
  // 3.
  DrawPicture(g, PlanePicture{10, 0, 2, 5, b.data(), b.data(), zero.data(), zero.data()});
  // Pixels 79 and 96 fall just outside the picture and stay 0.
  EXPECT_EQ(Region(79, 0, 96, 0)[0], "033333333333333330");
  // The picture replaces the line's colour 9 inside its bytes, and the line survives on both
  // sides.
  EXPECT_EQ(Region(79, 3, 96, 3)[0], "933333333333333339");
  Line(0, 2, 639, 2, 14);  // after a picture the line reaches all four planes again
  EXPECT_EQ(Region(0, 2, 639, 2)[0], std::string(640, 'E'));
}

}  // namespace
}  // namespace graphics::testing
