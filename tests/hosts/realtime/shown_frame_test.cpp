// The screen a real-time host shows: after every update the shown picture is exactly the
// composed frame with the arrow over it, and the changed rectangles name only what
// changed: the rows written, the arrow's old and new boxes.
#include "hosts/realtime/shown_frame.h"

#include <gtest/gtest.h>

#include <vector>

#include "hosts/realtime/pointer_image.h"
#include "pc/machine.h"
#include "pc/vga/screen_image.h"

namespace {

// What the display must show now.
pc::ScreenImage Expected(const pc::Machine& m) {
  pc::ScreenImage image = pc::ComposeFrame(m.vga);
  if (m.mouse.PointerVisible()) pc::DrawPointer(m.vga, m.mouse.X(), m.mouse.Y(), image);
  return image;
}

int DamagedPixels(const std::vector<pc::Rect>& damage) {
  int total = 0;
  for (const pc::Rect& r : damage) total += r.w * r.h;
  return total;
}

bool Covered(const std::vector<pc::Rect>& damage, int x, int y) {
  for (const pc::Rect& r : damage)
    if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return true;
  return false;
}

class ShownFrameTest : public ::testing::Test {
 protected:
  ShownFrameTest() {
    machine.video.SetMode(0x12);
    machine.mouse.Reset();
    machine.mouse.Show();
    machine.mouse.HostMove(300, 200);
  }
  // Updates and checks the shown picture against what the display must show; every
  // pixel that differs from the picture shown before lies in a changed rectangle.
  std::vector<pc::Rect> UpdateAndCheck() {
    const pc::ScreenImage before = shown.Shown();
    std::vector<pc::Rect> damage = shown.Update(machine, pc::PixelLayout{}, false);
    const pc::ScreenImage& now = shown.Shown();
    const pc::ScreenImage expected = Expected(machine);
    EXPECT_EQ(now.width, expected.width);
    EXPECT_EQ(now.height, expected.height);
    EXPECT_TRUE(now.pixels == expected.pixels);
    if (before.width == now.width && before.height == now.height) {
      for (int y = 0; y < now.height; ++y) {
        for (int x = 0; x < now.width; ++x) {
          const size_t at = size_t(y) * now.width + x;
          if (now.pixels[at] != before.pixels[at]) {
            EXPECT_TRUE(Covered(damage, x, y)) << x << ", " << y;
          }
        }
      }
    }
    return damage;
  }

  pc::Machine machine;
  pc::ShownFrame shown;
};

TEST_F(ShownFrameTest, TheFirstUpdateIsWholeLaterOnesOnlyWhatChanged) {
  EXPECT_TRUE(shown.Changed(machine));
  EXPECT_GE(DamagedPixels(UpdateAndCheck()), 640 * 480);
  EXPECT_FALSE(shown.Changed(machine));
  EXPECT_TRUE(UpdateAndCheck().empty());

  // One byte on row 100, away from the arrow: that row alone.
  machine.vga.Write(100 * 80 + 10, 0xFF);
  EXPECT_TRUE(shown.Changed(machine));
  const std::vector<pc::Rect> row = UpdateAndCheck();
  ASSERT_EQ(row.size(), 1u);
  EXPECT_EQ(row[0], (pc::Rect{0, 100, 640, 1}));
}

TEST_F(ShownFrameTest, AMovingArrowRedrawsItsOldAndNewBoxesOnly) {
  UpdateAndCheck();
  machine.mouse.HostMove(400, 300);
  EXPECT_TRUE(shown.Changed(machine));
  const std::vector<pc::Rect> moved = UpdateAndCheck();
  EXPECT_TRUE(Covered(moved, 300, 200));
  EXPECT_TRUE(Covered(moved, 400, 300));
  EXPECT_LT(DamagedPixels(moved), 2 * 20 * 20);

  machine.mouse.Hide();  // gone: its box restored from the frame
  EXPECT_TRUE(shown.Changed(machine));
  EXPECT_TRUE(Covered(UpdateAndCheck(), 400, 300));
  machine.mouse.Show();
  EXPECT_TRUE(Covered(UpdateAndCheck(), 400, 300));
}

TEST_F(ShownFrameTest, RowsUnderTheArrowGetTheArrowBack) {
  UpdateAndCheck();
  for (int offset = 200 * 80; offset < 210 * 80; ++offset)
    machine.vga.Write(uint16_t(offset), 0xFF);
  const std::vector<pc::Rect> damage = UpdateAndCheck();
  EXPECT_TRUE(Covered(damage, 300, 205));
}

// From the graphics screen to the shorter text screen with the arrow near the bottom:
// nothing of the old arrow's box is restored outside the new picture.
TEST_F(ShownFrameTest, AModeChangeWithTheArrowLowDownStartsAfresh) {
  machine.mouse.HostMove(620, 470);
  UpdateAndCheck();
  machine.video.SetMode(0x03);
  machine.mouse.Show();
  machine.mouse.HostMove(620, 470);
  const std::vector<pc::Rect> damage = UpdateAndCheck();
  EXPECT_EQ(shown.Shown().height, 400);
  EXPECT_GE(DamagedPixels(damage), 640 * 400);
  machine.video.SetMode(0x12);
  machine.mouse.Show();
  UpdateAndCheck();
}

}  // namespace
