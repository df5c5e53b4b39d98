// DrawBox: the interior as horizontal lines in the fill colour, then the four edges,
// each through DrawLine, so the line fields end up describing the left edge.
#include <algorithm>

#include "graphics/primitives.h"
#include "graphics/vga_access.h"

namespace graphics {

void DrawBox(Graphics& g) {
  ShapeParams& s = g.shape;
  const int16_t left = std::min(s.boxX1, s.boxX2), right = std::max(s.boxX1, s.boxX2);
  const int16_t top = std::min(s.boxY1, s.boxY2), bottom = std::max(s.boxY1, s.boxY2);
  const uint8_t edgeColor = s.lineColor;

  // The bottom row is left to the edges; a flat box has no interior at all. The rows
  // are horizontal lines in the fill colour, drawn under one register set-up.
  if (left != right && top != bottom) {
    MaskedWriter out(g.machine.vga, s.fillColor, s.rasterOp);
    for (int16_t y = top; y < bottom; ++y) DrawSpan(out, left, right, y);
  }

  DrawLineBetween(g, left, top, right, top, edgeColor);
  DrawLineBetween(g, left, bottom, right, bottom, s.shadeColor);
  DrawLineBetween(g, right, top, right, bottom, s.shadeColor);
  DrawLineBetween(g, left, top, left, bottom, edgeColor);
}

void DrawBoxBetween(Graphics& g, int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t fill,
                    uint8_t line, uint8_t shade) {
  ShapeParams& s = g.shape;
  s.boxX1 = x1;
  s.boxY1 = y1;
  s.boxX2 = x2;
  s.boxY2 = y2;
  s.fillColor = fill;
  s.lineColor = line;
  s.shadeColor = shade;
  DrawBox(g);
}

}  // namespace graphics
