/*
 * Thin wrappers the dialogs draw through: a box between two corners in one fill, line and shade
 * look, and text at a character cell.
 */
#include "files/dialog_drawing.h"

#include "graphics/primitives.h"
#include "graphics/text.h"

namespace files {

void DrawLookBox(graphics::Graphics& g, const BoxRect& rect, const BoxLook& look) {
  graphics::DrawBoxBetween(g, rect.x1, rect.y1, rect.x2, rect.y2, look.fill, look.line, look.shade);
}

void TextAt(graphics::Graphics& g, uint8_t column, uint8_t row, const char* text) {
  graphics::SetCursor(g, row, column);
  graphics::DrawText(g, text);
}

}  // namespace files
