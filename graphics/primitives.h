#pragma once
// Drawing primitives of mode 12h: lines, bevelled boxes, pixel reads and the small
// seed fill of the editor's arrow glyphs. They take their arguments from the shape
// parameter block, draw through the Graphics Controller (Set/Reset, function select,
// Bit Mask and the latches) and leave every register as mode 12h set it.
#include <cstdint>

#include "graphics/context.h"

namespace graphics {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr uint16_t kBytesPerRow = 80;

// Where a pixel lives in each plane: byte offset, and bit number (7 = leftmost).
struct PixelLocation {
  uint16_t offset = 0;
  uint8_t bit = 0;
  bool operator==(const PixelLocation&) const = default;
};

// Byte y * 80 + x / 8 (x taken as unsigned 16-bit), bit 7 - x mod 8.
PixelLocation PixelAddress(int16_t x, int16_t y);

// Line from (lineX1, lineY1) to (lineX2, lineY2) in lineColor with rasterOp. When
// lineX2 < lineX1 the end points are exchanged in the block first.
void DrawLine(Graphics& g);

// Box between the corners boxX1/boxY1 and boxX2/boxY2: interior in fillColor, top and
// left edges in lineColor, bottom and right edges in shadeColor. Leaves the line fields
// at lineX1 = lineX2 = left, lineY1 = top, lineY2 = bottom.
void DrawBox(Graphics& g);

// The usual way callers draw: fill the line or box fields of the block, then draw with
// the raster operation the block holds.
void DrawLineBetween(Graphics& g, int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t color);
void DrawBoxBetween(Graphics& g, int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t fill,
                    uint8_t line, uint8_t shade);

// Colour index 0..15 of a pixel, read plane by plane through Read Map Select.
uint8_t ReadPixel(Graphics& g, int16_t x, int16_t y);

void SetFillLimits(Graphics& g, int16_t left, int16_t top, int16_t right, int16_t bottom);

// Fills the region of the seed's colour, one span per row, upward from the seed and
// then downward from the pixel below it. Draws through DrawLine, so the line fields
// and lineColor of the shape block change.
void FillArea(Graphics& g, int16_t x, int16_t y, uint8_t color);

}  // namespace graphics
