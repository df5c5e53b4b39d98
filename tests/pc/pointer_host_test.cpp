// The pointer a host draws over the frame: tip at the driver's position, colours 15 and
// 0 of the current palette, clipped at the edges, never in video memory.
#include <gtest/gtest.h>

#include <cstring>

#include "pc/core/machine.h"
#include "pc/hosts/pointer_image.h"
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

}  // namespace
