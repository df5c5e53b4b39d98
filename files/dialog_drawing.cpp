#include "files/dialog_drawing.h"

#include "graphics/primitives.h"
#include "graphics/text.h"

namespace files {

void DrawLookBox(gfx::Graphics& g, const BoxRect& rect, const BoxLook& look) {
  gfx::DrawBoxBetween(g, rect.x1, rect.y1, rect.x2, rect.y2, look.fill, look.line, look.shade);
}

void TextAt(gfx::Graphics& g, uint8_t column, uint8_t row, const char* text) {
  gfx::SetCursor(g, row, column);
  gfx::DrawText(g, text);
}

}  // namespace files
