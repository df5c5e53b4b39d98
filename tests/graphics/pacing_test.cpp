// The pace the machine keeps: the virtual time of the editor's drawing-area redraw, the
// yardstick of the cost table (a short click on a scroll arrow moves one step, a held
// one scrolls at roughly eight to ten steps a second).
#include <gtest/gtest.h>

#include <cstdint>

#include "graphics/context.h"
#include "graphics/plane_buffers.h"
#include "pc/core/clock.h"
#include "pc/machine.h"

namespace {

TEST(Pacing, DrawingAreaRedrawTakesAboutATenthOfASecond) {
  pc::Machine machine;
  machine.video.SetMode(0x12);
  graphics::Graphics g(machine);
  graphics::PlaneTable table;
  for (int entry = 0; entry < 4; ++entry)
    table.segment[size_t(entry)] = uint16_t(0x1000 + entry * 0x960);
  graphics::SetPlaneTable(g, table, 80, 80);
  const uint64_t start = machine.clock.Now();
  graphics::RestoreBlock(g, 7, 0, 72, 423, 0, 0);  // byte columns 7..79, rows 0..423
  const uint64_t t = machine.clock.Now() - start;
  EXPECT_GE(t, pc::Milliseconds(85));
  EXPECT_LE(t, pc::Milliseconds(125));
}

}  // namespace
