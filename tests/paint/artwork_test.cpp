// The built-in pictures: their places and sizes, and the title picture's four button
// faces lying exactly under the menu's button rectangles, so that the menu's own raised
// frame is the face's frame.
#include "artwork/artwork.h"

#include <gtest/gtest.h>

#include <vector>

#include "graphics/plane_picture.h"
#include "paint/paint_state.h"
#include "pc/machine.h"

namespace {

TEST(Artwork, PlacesAndSizes) {
  struct Case {
    const graphics::PlanePicture& picture;
    uint16_t col, row, width, height;
  } const cases[] = {
      {artwork::titlePicture, 10, 135, 63, 210},
      {artwork::painterIcon, 0, 0, 5, 35},
      {artwork::tombstoneIcon, 0, 249, 5, 40},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.picture.col, c.col);
    EXPECT_EQ(c.picture.row, c.row);
    EXPECT_EQ(c.picture.width, c.width);
    EXPECT_EQ(c.picture.height, c.height);
    EXPECT_NE(c.picture.bPlane, nullptr);
    EXPECT_NE(c.picture.iPlane, nullptr);
  }
}

class TitleFaces : public ::testing::Test {
 protected:
  TitleFaces() {
    machine.video.SetMode(0x12);
    graphics::DrawPicture(state.graphics, artwork::titlePicture);
    ui::SelectHitTable(state.input, state.hits.menuButtons);
  }
  uint8_t Pixel(int x, int y) const { return machine.vga.PixelAt(x, y); }
  std::vector<uint8_t> Screen() const {
    std::vector<uint8_t> pixels;
    for (int y = 135; y <= 344; ++y)
      for (int x = 80; x <= 583; ++x) pixels.push_back(Pixel(x, y));
    return pixels;
  }

  pc::Machine machine;
  paint::PaintState state{machine};
};

TEST_F(TitleFaces, EachFaceIsFramedExactlyOnItsButton) {
  for (const ui::HitRect& r : state.hits.menuButtons.rects) {
    SCOPED_TRACE(r.x1);
    for (int x = r.x1; x < r.x2; ++x) {
      EXPECT_EQ(Pixel(x, r.y1), 15) << x;     // light top
      EXPECT_EQ(Pixel(x + 1, r.y2), 0) << x;  // dark bottom
    }
    for (int y = r.y1; y < r.y2; ++y) {
      EXPECT_EQ(Pixel(r.x1, y), 15) << y;     // light left
      EXPECT_EQ(Pixel(r.x2, y + 1), 0) << y;  // dark right
    }
    EXPECT_EQ(Pixel(r.x2, r.y1), 0);  // the dark edges own the shared corners
    EXPECT_EQ(Pixel(r.x1, r.y2), 0);
    // A grey face inside the frame, and the grey panel around it.
    EXPECT_EQ(Pixel(r.x1 + 1, r.y1 + 1), 7);
    EXPECT_EQ(Pixel(r.x2 - 1, r.y2 - 1), 7);
    EXPECT_EQ(Pixel(r.x1 - 1, r.y1 - 1), 7);
    EXPECT_EQ(Pixel(r.x2 + 1, r.y2 + 1), 7);
  }
}

TEST_F(TitleFaces, TheMenusRaisedFrameChangesNothing) {
  const std::vector<uint8_t> before = Screen();
  for (int i = 0; i < 4; ++i) ui::DrawRaisedFrame(state.input, i);
  EXPECT_TRUE(Screen() == before);
}

}  // namespace
