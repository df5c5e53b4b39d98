// DrawLine: integer stepping through the latches. Every plotted byte is a read (loads
// the latches) and a write with the Bit Mask on the bits to change; Set/Reset supplies
// the colour on all four planes, the function select combines it with the latches.
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "graphics/primitives.h"
#include "graphics/vga_access.h"

namespace graphics {

PixelLocation PixelAddress(int16_t x, int16_t y) {
  uint16_t column = uint16_t(x);
  return PixelLocation{uint16_t(y * kBytesPerRow + column / 8), uint8_t(7 - column % 8)};
}

// left < right: whole bytes between the two partial end bytes, each read and written
// back at the same address.
void DrawSpan(MaskedWriter& out, int16_t left, int16_t right, int16_t y) {
  uint16_t x1 = uint16_t(left), x2 = uint16_t(right);
  uint8_t leftMask = uint8_t(0xFF >> (x1 % 8));
  uint8_t rightMask = uint8_t(0xFF << (7 - x2 % 8));
  uint16_t first = PixelAddress(left, y).offset;
  uint16_t last = PixelAddress(right, y).offset;
  if (first == last) {
    out.Write(first, uint8_t(leftMask & rightMask));
    return;
  }
  out.Write(first, leftMask);
  for (uint16_t offset = uint16_t(first + 1); offset != last; ++offset) out.Write(offset, 0xFF);
  out.Write(last, rightMask);
}

namespace {

void DrawVertical(MaskedWriter& out, const ShapeParams& s) {
  int16_t top = std::min(s.lineY1, s.lineY2);
  int16_t bottom = std::max(s.lineY1, s.lineY2);
  PixelLocation at = PixelAddress(s.lineX1, top);
  uint8_t mask = uint8_t(1u << at.bit);
  uint16_t offset = at.offset;
  for (int y = top; y <= bottom; ++y) {
    out.Write(offset, mask);
    offset = uint16_t(offset + kBytesPerRow);
  }
}

// (lineX1, lineY1) is the left end, dx > 0, dy != 0.
void DrawGeneral(MaskedWriter& out, const ShapeParams& s, int dx, int dy) {
  int rowStep = kBytesPerRow;
  if (dy < 0) {
    dy = -dy;
    rowStep = -rowStep;
  }
  PixelLocation at = PixelAddress(s.lineX1, s.lineY1);
  uint16_t offset = at.offset;
  uint8_t bit = uint8_t(1u << at.bit);

  if (dy > dx) {
    // y-major: one write per pixel; the x step moves the bit right.
    int d = 2 * dx - dy;
    const int straight = 2 * dx, diagonal = 2 * dx - 2 * dy;
    for (int i = 0; i <= dy; ++i) {
      out.Write(offset, bit);
      offset = uint16_t(offset + rowStep);
      if (d >= 0) {
        bit >>= 1;
        if (bit == 0) {
          bit = 0x80;
          ++offset;
        }
        d += diagonal;
      } else {
        d += straight;
      }
    }
    return;
  }

  // x-major: pixels that share a byte and a row are gathered into one mask.
  int d = 2 * dy - dx;
  const int straight = 2 * dy, diagonal = 2 * dy - 2 * dx;
  uint8_t pending = 0;
  for (int i = 0; i <= dx; ++i) {
    pending |= bit;
    bit >>= 1;
    if (bit == 0) {
      out.Write(offset, pending);
      pending = 0;
      bit = 0x80;
      ++offset;
    }
    if (d >= 0) {
      if (pending != 0) out.Write(offset, pending);
      pending = 0;
      offset = uint16_t(offset + rowStep);
      d += diagonal;
    } else {
      d += straight;
    }
  }
  if (pending != 0) out.Write(offset, pending);
}

}  // namespace

void DrawLine(Graphics& g) {
  ShapeParams& s = g.shape;
  MaskedWriter out(g.machine.vga, s.lineColor, s.rasterOp);

  int dx = s.lineX2 - s.lineX1;
  if (dx == 0) {
    DrawVertical(out, s);
    return;
  }
  if (dx < 0) {
    dx = -dx;
    std::swap(s.lineX1, s.lineX2);
    std::swap(s.lineY1, s.lineY2);
  }
  int dy = s.lineY2 - s.lineY1;
  if (dy == 0) {
    DrawSpan(out, s.lineX1, s.lineX2, s.lineY1);
    return;
  }
  DrawGeneral(out, s, dx, dy);
}

void DrawLineBetween(Graphics& g, int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t color) {
  ShapeParams& s = g.shape;
  s.lineX1 = x1;
  s.lineY1 = y1;
  s.lineX2 = x2;
  s.lineY2 = y2;
  s.lineColor = color;
  DrawLine(g);
}

}  // namespace graphics
