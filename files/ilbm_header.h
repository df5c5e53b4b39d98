#pragma once
// The 138-byte header of every picture file the paint program writes: always 640 x 480,
// four planes, uncompressed, a 48-byte colour map, a 26-byte TEXT chunk, then BODY.
#include <array>
#include <cstdint>

namespace files {

constexpr int kIlbmHeaderBytes = 138;
constexpr int kColorMapOffset = 48;
constexpr uint32_t kSavedFileBytes = 153738;

using IlbmHeader = std::array<uint8_t, kIlbmHeaderBytes>;

// The template with an all-zero colour map.
// clang-format off
constexpr IlbmHeader kIlbmHeaderTemplate = {
    'F', 'O', 'R', 'M', 0x00, 0x02, 0x58, 0x82,  // form of 153730 bytes
    'I', 'L', 'B', 'M',
    'B', 'M', 'H', 'D', 0x00, 0x00, 0x00, 0x14,  // BMHD, 20 bytes
    0x02, 0x80, 0x01, 0xE0,                      // 640 x 480
    0x00, 0x00, 0x00, 0x00,                      // at 0, 0
    0x04, 0x00, 0x00, 0x00,                      // 4 planes, no mask, no compression, pad
    0x00, 0xFF, 0x0D, 0x0A,                      // transparent colour 255, aspect 13:10
    0x02, 0x80, 0x01, 0xE0,                      // page 640 x 480
    'C', 'M', 'A', 'P', 0x00, 0x00, 0x00, 0x30,  // CMAP, 48 bytes
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    'T', 'E', 'X', 'T', 0x00, 0x00, 0x00, 0x1A,  // TEXT, 26 bytes
    'P', 'a', 'l', 'v', 'o', 'r', 'o', ' ', '0', '.', '0', '1', ' ', 'b', 0x82, 't', 'a',
    ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
    'B', 'O', 'D', 'Y', 0x00, 0x02, 0x58, 0x00,  // BODY, 153600 bytes
};
// clang-format on

// Every byte given: a short initializer would leave the BODY tag as zeros.
static_assert(kIlbmHeaderTemplate[96] == 'T' && kIlbmHeaderTemplate[104] == 'P' &&
              kIlbmHeaderTemplate[130] == 'B' && kIlbmHeaderTemplate[134] == 0x00 &&
              kIlbmHeaderTemplate[136] == 0x58);

}  // namespace files
