#pragma once
// What each access to the machine costs in virtual time, in one table.
// Tuned so that the editor's drawing-area redraw (4 x 73 x 424 byte writes plus the
// reads of the plane buffers) takes about a tenth of a second, as on a period PC with
// an ISA VGA card (measured: RestoreBlock of the drawing area takes 99.6 ms, so a held
// scroll arrow moves about eight to ten steps a second).
#include <cstdint>

#include "pc/core/clock.h"

namespace pc::cost {

constexpr uint64_t kVideoWrite = 700;  // one byte written to A000h
constexpr uint64_t kVideoRead = 700;   // one byte read from A000h (loads the latches)
constexpr uint64_t kPortWrite = 300;   // an OUT to a VGA register
constexpr uint64_t kPortRead = 300;    // an IN from a VGA register
constexpr uint64_t kMemoryByte = 100;  // a byte moved in conventional memory (MOVSB)
constexpr uint64_t kTextWrite = 600;   // one byte written to text memory
constexpr uint64_t kBiosCall = Microseconds(20);
constexpr uint64_t kBiosWriteChar = Microseconds(150);  // glyph drawn in graphics mode
constexpr uint64_t kModeSet = Milliseconds(30);
constexpr uint64_t kMouseCall = Microseconds(30);
constexpr uint64_t kKeyboardCall = Microseconds(10);
constexpr uint64_t kDosCall = Microseconds(50);
constexpr uint64_t kDosDiskByte = 200;  // per byte read or written through DOS (fast hard disk)

}  // namespace pc::cost
