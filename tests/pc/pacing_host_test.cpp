// The pace the hosts keep: the virtual time of the editor's drawing-area redraw, the
// yardstick of the cost table (a short click on a scroll arrow moves one step, a held
// one scrolls at roughly eight to ten steps a second).
#include <gtest/gtest.h>

#include <cstdint>

#include "pc/core/costs.h"
#include "pc/core/machine.h"

namespace {

// The block transfer's access pattern for 73 bytes x 424 rows: per row and plane one
// Map Mask write (an index/data OUT pair), then the plane buffer's bytes read from
// conventional memory and written to video memory.
uint64_t RedrawTime(pc::Machine& m) {
  constexpr int kBytes = 73, kRows = 424, kFirstByte = 7;
  const uint64_t start = m.clock.Now();
  for (int row = 0; row < kRows; ++row) {
    for (int plane = 3; plane >= 0; --plane) {
      m.vga.WriteSequencer(pc::vgareg::kMapMask, uint8_t(1u << plane));
      const uint8_t* source = m.memory.At(0x1000, uint32_t(row * 80));
      for (int c = 0; c < kBytes; ++c) m.vga.Write(uint16_t(row * 80 + kFirstByte + c), source[c]);
      m.clock.Charge(pc::cost::kMemoryByte * kBytes);
    }
  }
  m.vga.WriteSequencer(pc::vgareg::kMapMask, 0x0F);
  return m.clock.Now() - start;
}

TEST(Pacing, DrawingAreaRedrawTakesAboutATenthOfASecond) {
  pc::Machine machine;
  machine.video.SetMode(0x12);
  const uint64_t t = RedrawTime(machine);
  EXPECT_GE(t, pc::Milliseconds(85));
  EXPECT_LE(t, pc::Milliseconds(125));
}

}  // namespace
