#pragma once
// The BIOS data area at 0040h:0000h: where the BIOS keeps what programs read straight
// from memory (the equipment word, the video mode and cursor, the screen's rows).
#include <cstdint>

namespace pc::bda {

constexpr uint16_t kSegment = 0x0040;
// Offsets in the segment.
constexpr uint16_t kEquipment = 0x10, kMode = 0x49, kColumns = 0x4A, kCursors = 0x50,
                   kActivePage = 0x62, kRows = 0x84, kCharHeight = 0x85;

}  // namespace pc::bda
