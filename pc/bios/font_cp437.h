#pragma once
// The video BIOS's code page 437 fonts: 256 glyphs, one byte per row, top row first,
// leftmost pixel in bit 7. Generated data (tools/font_cp437.py); see README.md.
#include <array>
#include <cstdint>

namespace pc {

extern const std::array<uint8_t, 256 * 16> kFont8x16;  // modes 03h, 12h, 100h
extern const std::array<uint8_t, 256 * 8> kFont8x8;    // mode 13h

}  // namespace pc
