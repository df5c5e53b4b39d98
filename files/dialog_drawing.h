#pragma once
// Drawing helpers shared by the dialogs: bevelled boxes in the three looks and text
// placed at a character cell.
#include <cstdint>

#include "graphics/context.h"

namespace files {

struct BoxRect {
  int16_t x1, y1, x2, y2;
};

// fillColor; lineColor (top and left); shadeColor (bottom and right).
struct BoxLook {
  uint8_t fill, line, shade;
};

constexpr BoxLook kFlatGrey = {7, 7, 7};
constexpr BoxLook kRaisedGrey = {7, 15, 0};
constexpr BoxLook kSunkenGrey = {7, 0, 15};
constexpr BoxLook kSunkenBlack = {0, 0, 15};

void DrawLookBox(graphics::Graphics& g, const BoxRect& rect, const BoxLook& look);

// SetCursor to (column, row), then DrawText.
void TextAt(graphics::Graphics& g, uint8_t column, uint8_t row, const char* text);

}  // namespace files
