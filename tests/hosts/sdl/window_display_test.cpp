// The window's own surface decides the order a frame is composed in: a frame composed in
// the layout read from the surface's masks shows its colours as they are, whether the
// surface keeps red high (ARGB) or low (ABGR). No display is needed for surfaces.
#include "hosts/sdl/window_display.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "pc/machine.h"
#include "pc/vga/screen_image.h"

namespace pc {
namespace {

struct Surface {
  explicit Surface(uint32_t format)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, format)) {}
  ~Surface() { SDL_FreeSurface(surface); }
  SDL_Surface* surface;
};

class SurfaceLayouts : public ::testing::TestWithParam<uint32_t> {};

// Colour 4 (red) at the top left, colour 1 (blue) beside it, composed for the surface and
// read back through SDL's own view of its format.
TEST_P(SurfaceLayouts, AFrameComposedForTheSurfaceShowsItsColours) {
  Surface s(GetParam());
  ASSERT_NE(s.surface, nullptr) << SDL_GetError();
  const std::optional<PixelLayout> layout = LayoutOfFormat(*s.surface->format);
  ASSERT_TRUE(layout.has_value());

  Machine machine;
  machine.video.SetMode(0x12);
  machine.vga.SetPlaneByte(2, 0, 0x80);  // pixel 0: colour 4
  machine.vga.SetPlaneByte(0, 0, 0x40);  // pixel 1: colour 1
  ScreenImage frame;
  ComposeRows(machine.vga, frame, 0, 479, *layout);
  ASSERT_EQ(frame.width, 640);
  for (int row = 0; row < 480; ++row)
    std::memcpy(static_cast<uint8_t*>(s.surface->pixels) + row * s.surface->pitch,
                frame.pixels.data() + row * 640, 640 * 4);

  const uint32_t* pixels = static_cast<const uint32_t*>(s.surface->pixels);
  uint8_t r, g, b;
  SDL_GetRGB(pixels[0], s.surface->format, &r, &g, &b);
  EXPECT_EQ(r, 0xAA);
  EXPECT_EQ(g, 0x00);
  EXPECT_EQ(b, 0x00);
  SDL_GetRGB(pixels[1], s.surface->format, &r, &g, &b);
  EXPECT_EQ(r, 0x00);
  EXPECT_EQ(g, 0x00);
  EXPECT_EQ(b, 0xAA);
}

INSTANTIATE_TEST_SUITE_P(Formats, SurfaceLayouts,
                         ::testing::Values(SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888,
                                           SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_BGR888,
                                           SDL_PIXELFORMAT_RGBA8888),
                         [](const auto& p) {
                           std::string name = SDL_GetPixelFormatName(p.param);
                           return name.substr(name.rfind('_') + 1);
                         });

TEST(SurfaceLayout, AnAbgrSurfaceKeepsRedInTheLowByte) {
  Surface s(SDL_PIXELFORMAT_ABGR8888);
  ASSERT_NE(s.surface, nullptr);
  const std::optional<PixelLayout> layout = LayoutOfFormat(*s.surface->format);
  ASSERT_TRUE(layout.has_value());
  EXPECT_EQ(layout->red, 0);
  EXPECT_EQ(layout->green, 8);
  EXPECT_EQ(layout->blue, 16);
  EXPECT_EQ(layout->alpha, 24);
}

// Ten bits a channel cannot take a composed frame byte for byte.
TEST(SurfaceLayout, ChannelsOfOtherWidthsAreRefused) {
  Surface s(SDL_PIXELFORMAT_ARGB2101010);
  ASSERT_NE(s.surface, nullptr);
  EXPECT_FALSE(LayoutOfFormat(*s.surface->format).has_value());
  Surface small(SDL_PIXELFORMAT_RGB565);
  ASSERT_NE(small.surface, nullptr);
  EXPECT_FALSE(LayoutOfFormat(*small.surface->format).has_value());
}

}  // namespace
}  // namespace pc
