#include "files/dialog_drawing.h"

#include "graphics/primitives.h"
#include "graphics/text.h"

namespace files {

void DrawLookBox(gfx::Graphics& g, const BoxRect& rect, const BoxLook& look) {
  g.shape.boxX1 = rect.x1;
  g.shape.boxY1 = rect.y1;
  g.shape.boxX2 = rect.x2;
  g.shape.boxY2 = rect.y2;
  g.shape.fillColor = look.fill;
  g.shape.lineColor = look.line;
  g.shape.shadeColor = look.shade;
  gfx::DrawBox(g);
}

void TextAt(gfx::Graphics& g, uint8_t column, uint8_t row, const char* text) {
  gfx::SetCursor(g, row, column);
  gfx::DrawText(g, text);
}

}  // namespace files
