#pragma once
// The graphics library's state for one program run: the shape parameter block, the
// fill limits and the block-transfer settings, with the machine they draw on. Callers
// fill the blocks field by field and then call an operation, as the library expects.
#include <array>
#include <cstdint>

#include "pc/machine.h"

namespace graphics {

// The one parameter block of the drawing primitives. Field order and widths matter:
// both x fields of the line come before both y fields.
struct ShapeParams {
  int16_t lineX1 = 0;
  int16_t lineX2 = 0;
  int16_t lineY1 = 0;
  int16_t lineY2 = 0;
  uint8_t lineColor = 0;
  int16_t boxX1 = 0;
  int16_t boxY1 = 0;
  int16_t boxX2 = 0;
  int16_t boxY2 = 0;
  uint8_t fillColor = 0;
  uint8_t shadeColor = 0;
  uint8_t rasterOp = 0;  // written unchanged into Data Rotate/Function Select
};

constexpr uint8_t kReplace = 0x00;
constexpr uint8_t kXor = 0x18;

struct FillLimits {
  int16_t left = 0;
  int16_t top = 0;
  int16_t right = 0;
  int16_t bottom = 0;
};

// Locates the four plane blocks: segments of planes 3, 2, 1, 0 in this order, then
// their offsets in the same order. Plane p is entry 3 - p.
struct PlaneTable {
  std::array<uint16_t, 4> segment{};
  std::array<uint16_t, 4> offset{};

  // Byte `at` of plane p's block; memory's own check throws past conventional memory.
  uint8_t* Byte(pc::ConventionalMemory& memory, int plane, uint32_t at) const {
    const size_t entry = size_t(3 - plane);
    return memory.At(segment[entry], uint32_t(offset[entry]) + at);
  }
  // The first byte of row `row` of plane p's block, `stride` bytes a row.
  uint8_t* Row(pc::ConventionalMemory& memory, int plane, uint32_t row, uint16_t stride) const {
    return Byte(memory, plane, row * stride);
  }
};

struct TransferSettings {
  PlaneTable table{};
  uint16_t screenStride = 80;
  uint16_t bufferStride = 80;
};

struct Graphics {
  explicit Graphics(pc::Machine& m) : machine(m) {}
  pc::Machine& machine;
  ShapeParams shape{};
  FillLimits fillLimits{};
  TransferSettings transfer{};
};

}  // namespace graphics
