#pragma once
// What the display shows, as 8-bit RGBA: mode 12h through the attribute registers and
// the DAC (6-bit values widened to 8 bits), mode 03h with the BIOS font, modes 13h and
// 100h through the DAC. Used by the window host for every frame, by tests for checks
// and golden pictures, and by users for screenshots.
#include <cstdint>
#include <vector>

#include "pc/vga/vga.h"

namespace pc {

struct ScreenImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // RGBA8888 as bytes R, G, B, A in memory order
};

// Where each 8-bit channel sits in a 32-bit pixel, as shifts. The default is the
// ScreenImage order above; a host composing straight into its display's order (for
// example 00RRGGBB) gives its own.
struct PixelLayout {
  uint8_t red = 0, green = 8, blue = 16, alpha = 24;
};

// The size of the frame the display shows now: 640 x 480, 640 x 400 (text, mode 100h)
// or 320 x 200.
void FrameSize(const Vga& vga, int& width, int& height);

// Composes the current display into `image` (resized as needed; reused between frames).
void ComposeFrame(const Vga& vga, ScreenImage& image);
ScreenImage ComposeFrame(const Vga& vga);

// Composes scan lines first..last of the planar display into `image` in `layout`, the
// rest of the image left as it is: what a host redraws for the rows Vga::RowChanged
// reports. Any other display, or an image of another size, is composed whole.
void ComposeRows(const Vga& vga, ScreenImage& image, int first, int last, PixelLayout layout);

// 6-bit DAC intensity to 8 bits (0 -> 0, 63 -> 255).
constexpr uint8_t Widen6(uint8_t v) {
  return uint8_t((v << 2) | (v >> 4));
}

}  // namespace pc
