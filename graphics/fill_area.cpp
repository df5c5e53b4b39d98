// FillArea: a one-span-per-row walk, upward from the seed and then downward from the
// pixel below it. Small and exact for the editor's arrow glyphs; not a general flood
// fill (a region that branches is only partly filled).
#include <algorithm>
#include <optional>

#include "graphics/primitives.h"

namespace graphics {

namespace {

// The scans stop at the screen's edges so that an unenclosed region cannot run off
// into the rest of video memory; an enclosed one never reaches them.
bool OnScreen(int x, int y) {
  return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
}

int16_t Clamp(int16_t v, int16_t low, int16_t high) {
  return std::min(std::max(v, low), high);
}

struct Span {
  int16_t left = 0, right = 0;
};

class Walk {
 public:
  Walk(Graphics& g, uint8_t color, uint8_t region) : g_(g), color_(color), region_(region) {}

  bool IsRegion(int x, int y) {
    return OnScreen(x, y) && ReadPixel(g_, int16_t(x), int16_t(y)) == region_;
  }

  // Finds the span through (x, y) and draws it, clamped into the fill limits.
  Span FillSpan(int16_t x, int16_t y) {
    Span span{x, x};
    for (int c = x + 1; IsRegion(c, y); ++c) span.right = int16_t(c);
    for (int c = x - 1; IsRegion(c, y); --c) span.left = int16_t(c);

    const FillLimits& limits = g_.fillLimits;
    span.right = Clamp(span.right, limits.left, limits.right);
    ShapeParams& s = g_.shape;
    s.lineX1 = span.right;
    s.lineX2 = span.left;
    s.lineY1 = s.lineY2 = Clamp(y, limits.top, limits.bottom);
    s.lineColor = color_;
    DrawLine(g_);
    return span;
  }

  // Where the walk goes on: the seed's column, the columns left of it down to one
  // right of the span's left end, then the span's right end. The columns between the
  // seed and the right end, and the left end itself, are not looked at.
  std::optional<int16_t> Continuation(int16_t seedX, const Span& span, int y) {
    for (int c = seedX; c == seedX || c > span.left; --c)
      if (IsRegion(c, y)) return int16_t(c);
    if (IsRegion(span.right, y)) return span.right;
    return std::nullopt;
  }

 private:
  Graphics& g_;
  uint8_t color_;
  uint8_t region_;
};

}  // namespace

void FillArea(Graphics& g, int16_t x, int16_t y, uint8_t color) {
  Walk walk(g, color, ReadPixel(g, x, y));
  int step = -1;  // the upward pass first
  int16_t seedX = x, seedY = y;
  for (;;) {
    Span span = walk.FillSpan(seedX, seedY);
    if (auto next = walk.Continuation(seedX, span, seedY + step)) {
      seedX = *next;
      seedY = int16_t(seedY + step);
      continue;
    }
    if (step > 0 || !walk.IsRegion(x, y + 1)) return;
    step = +1;
    seedX = x;
    seedY = int16_t(y + 1);
  }
}

}  // namespace graphics
