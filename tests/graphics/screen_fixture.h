#pragma once
// A fresh machine in mode 12h for the graphics tests, with helpers that read the screen
// straight from the planes (no register traffic) and draw through the shape block.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/context.h"
#include "graphics/primitives.h"
#include "pc/machine.h"
#include "tests/support/screen_region.h"

namespace graphics::testing {

class ScreenTest : public ::testing::Test {
 protected:
  ScreenTest() : machine_(std::make_unique<pc::Machine>()), g(*machine_) {
    pc::Vga& vga = machine_->vga;
    vga.ResetRegisters(false);
    vga.SetDisplay(pc::DisplayKind::Planar640x480);
    vga.ClearMemory();
  }

  pc::Machine& machine() { return *machine_; }
  pc::Vga& vga() { return machine_->vga; }

  uint8_t Pixel(int x, int y) const { return machine_->vga.PixelAt(x, y); }

  // Rows of hex digits, one per pixel, for the rectangle x1..x2 by y1..y2.
  std::vector<std::string> Region(int x1, int y1, int x2, int y2) const {
    return pvtest::ScreenRegion(machine_->vga, x1, y1, x2, y2);
  }

  // Paints every pixel with a colour that depends on its place, straight into the planes.
  void FillPattern() {
    for (uint32_t offset = 0; offset < 38400; ++offset)
      for (int plane = 0; plane < 4; ++plane)
        vga().SetPlaneByte(plane, offset, uint8_t(offset * 37 + plane * 91 + (offset >> 7)));
  }

  // The four planes of the visible screen, for before/after comparisons.
  std::vector<uint8_t> Snapshot() const {
    std::vector<uint8_t> bytes;
    for (int plane = 0; plane < 4; ++plane)
      for (uint32_t offset = 0; offset < 38400; ++offset)
        bytes.push_back(machine_->vga.PlaneByte(plane, offset));
    return bytes;
  }

  void Line(int x1, int y1, int x2, int y2, uint8_t color, uint8_t rasterOp = kReplace) {
    g.shape.rasterOp = rasterOp;
    DrawLineBetween(g, int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2), color);
  }

  void Box(int x1, int y1, int x2, int y2, uint8_t line, uint8_t fill, uint8_t shade,
           uint8_t rasterOp = kReplace) {
    g.shape.rasterOp = rasterOp;
    DrawBoxBetween(g, int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2), fill, line, shade);
  }

 private:
  std::unique_ptr<pc::Machine> machine_;

 protected:
  Graphics g;
};

}  // namespace graphics::testing
