// The pointer a host draws over the frame: tip at the driver's position, colours 15 and
// 0 of the current palette, clipped at the edges, never in video memory.
#include <gtest/gtest.h>

#include <cstring>

#include "hosts/realtime/pointer_image.h"
#include "pc/machine.h"
#include "pc/vga/screen_image.h"

namespace {

uint32_t Rgba(uint8_t r, uint8_t g, uint8_t b) {
  const uint8_t bytes[4] = {r, g, b, 255};
  uint32_t pixel;
  std::memcpy(&pixel, bytes, sizeof pixel);
  return pixel;
}

uint32_t At(const pc::ScreenImage& image, int x, int y) {
  return image.pixels[size_t(y) * size_t(image.width) + size_t(x)];
}

TEST(Pointer, TipAtThePositionInColors15And0OfThePalette) {
  pc::Machine machine;
  machine.video.SetMode(0x12);
  // Colour 15 and colour 0 recoloured through the DAC, as a loaded picture does.
  machine.video.SetDacRegister(machine.vga.AttributePalette(15), 63, 0, 0);
  machine.video.SetDacRegister(machine.vga.AttributePalette(0), 0, 0, 63);
  pc::ScreenImage frame = pc::ComposeFrame(machine.vga);
  const pc::ScreenImage before = frame;
  pc::DrawPointer(machine.vga, 100, 50, frame);
  const uint32_t outline = Rgba(0, 0, 255), inside = Rgba(255, 0, 0);
  EXPECT_EQ(At(frame, 100, 50), outline);              // the tip
  EXPECT_EQ(At(frame, 101, 52), inside);               // inside the arrow
  EXPECT_EQ(At(frame, 99, 50), At(before, 99, 50));    // left of the tip: untouched
  EXPECT_EQ(At(frame, 100, 49), At(before, 100, 49));  // above the tip: untouched
  EXPECT_EQ(At(frame, 120, 50), At(before, 120, 50));
  int changed = 0;
  for (size_t i = 0; i < frame.pixels.size(); ++i) changed += frame.pixels[i] != before.pixels[i];
  EXPECT_GT(changed, 50);
  EXPECT_LT(changed, 200);
  // Video memory never sees it.
  EXPECT_EQ(pc::ComposeFrame(machine.vga).pixels, before.pixels);
}

TEST(Pointer, ClippedAtTheBottomRightCorner) {
  pc::Machine machine;
  machine.video.SetMode(0x12);
  pc::ScreenImage frame = pc::ComposeFrame(machine.vga);  // all black
  machine.video.SetDacRegister(machine.vga.AttributePalette(0), 63, 0, 0);
  pc::DrawPointer(machine.vga, 639, 479, frame);  // must not write past the image
  EXPECT_EQ(frame.pixels.size(), size_t(640 * 480));
  EXPECT_EQ(At(frame, 639, 479), Rgba(255, 0, 0));
  EXPECT_EQ(At(frame, 638, 479), Rgba(0, 0, 0));
}

// What a host redraws when the pointer leaves or arrives: the arrow's box, clipped, in
// the frame's own pixels; nothing outside it is touched.
TEST(Pointer, BoundsHoldEveryPixelTheArrowTouches) {
  pc::Machine machine;
  machine.video.SetMode(0x12);
  struct Case {
    int x, y, width, height;
    pc::Rect bounds;
  };
  const Case cases[] = {
      {100, 50, 640, 480, {100, 50, 11, 17}},
      {635, 475, 640, 480, {635, 475, 5, 5}},
      {0, 0, 640, 480, {0, 0, 11, 17}},
      {100, 240, 640, 400, {100, 200, 11, 17}},  // text mode: 400 lines for 480
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pc::PointerBounds(c.x, c.y, c.width, c.height), c.bounds) << c.x << "," << c.y;
    pc::ScreenImage frame;
    frame.width = c.width;
    frame.height = c.height;
    frame.pixels.assign(size_t(c.width) * c.height, 0x01020304u);
    pc::DrawPointer(machine.vga, c.x, c.y, frame);
    int touched = 0;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        const bool inside = x >= c.bounds.x && x < c.bounds.x + c.bounds.w && y >= c.bounds.y &&
                            y < c.bounds.y + c.bounds.h;
        const bool changed = At(frame, x, y) != 0x01020304u;
        touched += changed;
        if (!inside) {
          ASSERT_FALSE(changed) << x << "," << y;
        }
      }
    }
    EXPECT_GT(touched, 10);
  }
}

// The arrow in a host's own channel order: colour 15 with the alpha where it says.
TEST(Pointer, PackedInTheLayoutAsked) {
  pc::Machine machine;
  machine.video.SetMode(0x12);
  machine.video.SetDacRegister(machine.vga.AttributePalette(15), 63, 32, 0);
  pc::ScreenImage frame = pc::ComposeFrame(machine.vga);
  pc::DrawPointer(machine.vga, 10, 10, frame, pc::PixelLayout{16, 8, 0, 24});
  EXPECT_EQ(At(frame, 11, 12), 0xFFFF8200u);  // inside the arrow: 00RRGGBB, alpha on top
}

}  // namespace
