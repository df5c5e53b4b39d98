// Block transfers. SaveBlock goes plane after plane through Read Map Select;
// RestoreBlock goes row after row, the four planes of a row through the Map Mask, so a
// redraw builds the picture up from the top.
#include "graphics/plane_buffers.h"

#include <cstring>

#include "pc/core/costs.h"

namespace graphics {

namespace {

struct Rectangle {
  uint16_t width, rows, screenOffset, originOffset;
};

Rectangle Place(const TransferSettings& t, uint16_t x, uint16_t y, uint16_t widthMinus1,
                uint16_t heightMinus1, uint16_t originCol, uint16_t originRow) {
  return Rectangle{uint16_t(widthMinus1 + 1), uint16_t(heightMinus1 + 1),
                   uint16_t(y * t.screenStride + x),
                   uint16_t(originRow * t.bufferStride + originCol)};
}

// count bytes of a plane's block from byte offset on; memory's own check throws when a
// caller's rectangle would leave conventional memory.
uint8_t* BlockBytes(Graphics& g, int plane, uint32_t offset, uint32_t count) {
  const PlaneTable& t = g.transfer.table;
  if (count > 1) t.Byte(g.machine.memory, plane, offset + count - 1);
  return t.Byte(g.machine.memory, plane, offset);
}

}  // namespace

void SetPlaneTable(Graphics& g, const PlaneTable& table, uint16_t screenStride,
                   uint16_t bufferStride) {
  g.transfer = TransferSettings{table, screenStride, bufferStride};
}

uint8_t* PlaneBlock(Graphics& g, int plane) {
  const PlaneTable& t = g.transfer.table;
  return t.Byte(g.machine.memory, plane, 0);
}

void SaveBlock(Graphics& g, uint16_t x, uint16_t y, uint16_t widthMinus1, uint16_t heightMinus1,
               uint16_t originCol, uint16_t originRow) {
  const TransferSettings& t = g.transfer;
  const Rectangle r = Place(t, x, y, widthMinus1, heightMinus1, originCol, originRow);
  pc::Vga& vga = g.machine.vga;
  vga.WriteGraphics(pc::vgareg::kMode, 0);
  for (int plane = 3; plane >= 0; --plane) {
    vga.WriteGraphics(pc::vgareg::kReadMapSelect, uint8_t(plane));
    for (uint16_t row = 0; row < r.rows; ++row) {
      uint8_t* to = BlockBytes(g, plane, r.originOffset + row * t.bufferStride, r.width);
      uint16_t from = uint16_t(r.screenOffset + row * t.screenStride);
      vga.ReadBytes(from, to, r.width);
      g.machine.clock.Charge(pc::cost::kMemoryByte * r.width);
    }
  }
  // The loop ends with plane 0 selected, the default.
}

void RestoreBlock(Graphics& g, uint16_t x, uint16_t y, uint16_t widthMinus1, uint16_t heightMinus1,
                  uint16_t originCol, uint16_t originRow) {
  const TransferSettings& t = g.transfer;
  const Rectangle r = Place(t, x, y, widthMinus1, heightMinus1, originCol, originRow);
  pc::Vga& vga = g.machine.vga;
  for (uint16_t row = 0; row < r.rows; ++row) {
    const uint16_t to = uint16_t(r.screenOffset + row * t.screenStride);
    const uint32_t from = r.originOffset + row * t.bufferStride;
    for (int plane = 3; plane >= 0; --plane) {
      vga.WriteSequencer(pc::vgareg::kMapMask, uint8_t(1u << plane));
      const uint8_t* source = BlockBytes(g, plane, from, r.width);
      vga.WriteBytes(to, source, r.width);
      g.machine.clock.Charge(pc::cost::kMemoryByte * r.width);
    }
  }
  vga.WriteSequencer(pc::vgareg::kMapMask, 0x0F);
}

void ClearPlaneBuffers(Graphics& g, uint8_t value, uint16_t count) {
  for (int entry = 0; entry < 4; ++entry) {
    std::memset(BlockBytes(g, 3 - entry, 0, count), value, count);
    g.machine.clock.Charge(pc::cost::kMemoryByte * count);
  }
}

}  // namespace graphics
