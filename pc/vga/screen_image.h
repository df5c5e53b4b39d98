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

// Composes the current display into `image` (resized as needed; reused between frames).
void ComposeFrame(const Vga& vga, ScreenImage& image);
ScreenImage ComposeFrame(const Vga& vga);

// 6-bit DAC intensity to 8 bits (0 -> 0, 63 -> 255).
constexpr uint8_t Widen6(uint8_t v) {
  return uint8_t((v << 2) | (v >> 4));
}

}  // namespace pc
