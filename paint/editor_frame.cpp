// The editor's fixed screen: grey background, palette, scroll bars, tool bar with its
// icons and the four arrow glyphs.
#include "artwork/artwork.h"
#include "graphics/plane_buffers.h"
#include "graphics/plane_picture.h"
#include "graphics/primitives.h"
#include "paint/editor.h"
#include "paint/paint_state.h"

namespace paint {

namespace {

struct Point {
  int16_t x, y;
};

// Each arrow is a triangle A-B-C in colour 0, filled from the seed.
struct ArrowGlyph {
  Point a, b, c, seed;
};

constexpr ArrowGlyph kArrows[] = {
    {{43, 11}, {48, 6}, {53, 11}, {47, 9}},            // up
    {{43, 413}, {48, 418}, {53, 413}, {47, 416}},      // down
    {{51, 437}, {46, 432}, {51, 427}, {50, 430}},      // left
    {{630, 437}, {635, 432}, {630, 427}, {632, 432}},  // right
};

constexpr uint8_t kGrey = 7, kWhite = 15, kBlack = 0;

void Box(graphics::Graphics& g, int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t fill,
         uint8_t line, uint8_t shade) {
  graphics::DrawBoxBetween(g, x1, y1, x2, y2, fill, line, shade);
}

void RaisedBox(graphics::Graphics& g, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  Box(g, x1, y1, x2, y2, kGrey, kWhite, kBlack);
}

void Line(graphics::Graphics& g, Point from, Point to, uint8_t color) {
  graphics::DrawLineBetween(g, from.x, from.y, to.x, to.y, color);
}

void DrawArrow(graphics::Graphics& g, const ArrowGlyph& arrow) {
  Line(g, arrow.a, arrow.b, kBlack);
  Line(g, arrow.b, arrow.c, kBlack);
  Line(g, arrow.a, arrow.c, kBlack);
  graphics::FillArea(g, arrow.seed.x, arrow.seed.y, kBlack);
}

}  // namespace

void DrawToolIcons(graphics::Graphics& g, uint8_t c) {
  Line(g, {35, 431}, {4, 400}, c);       // Line: a diagonal
  Box(g, 5, 364, 34, 393, c, c, c);      // FilledBox: a filled square
  Box(g, 5, 327, 34, 356, kGrey, c, c);  // Box: a square outline
  Box(g, 18, 303, 21, 306, c, c, c);     // Freehand: a small dot
}

void BuildEditorFrame(PaintState& state) {
  graphics::Graphics& g = state.graphics;
  ui::Input& in = state.input;

  ui::HidePointer(in);
  Box(g, 0, 0, 639, 479, kGrey, kGrey, kGrey);

  ui::SelectHitTable(in, state.hits.editorButtons);
  graphics::SetPlaneTable(g, state.planeTable, 80, 80);

  RaisedBox(g, 0, 440, 639, 479);   // palette panel
  RaisedBox(g, 40, 424, 639, 439);  // horizontal scroll bar
  auto& rects = state.hits.editorButtons.rects;
  for (int16_t i = 0; i < kPaletteButtons; ++i) {
    const int16_t x = int16_t(40 * i);
    RaisedBox(g, x, 442, int16_t(x + 39), 478);
    Box(g, int16_t(x + 5), 446, int16_t(x + 34), 473, uint8_t(i), kBlack, kWhite);
    rects[size_t(i)] = {x, 442, int16_t(x + 39), 477};
  }

  ui::ShowPointer(in);
  state.editor.currentColor = 0;
  state.editor.viewColumn = 0;
  state.editor.viewRow = 0;
  state.editor.currentTool = ToolId::Line;
  ui::HidePointer(in);

  RaisedBox(g, 0, 0, 39, 439);   // tool bar
  RaisedBox(g, 40, 0, 55, 423);  // vertical scroll bar
  graphics::DrawPicture(g, artwork::painterIcon);
  graphics::DrawPicture(g, artwork::tombstoneIcon);
  // The frames come after the pictures: Freehand's frame crosses the tombstone's last
  // two rows.
  for (int b = kFirstToolButton; b < kEditorButtonCount; ++b) ui::DrawRaisedFrame(in, b);
  DrawToolIcons(g, kBlack);
  for (const ArrowGlyph& arrow : kArrows) DrawArrow(g, arrow);

  ui::DrawSunkenFrame(in, 0);
  ui::DrawSunkenFrame(in, ToolButton(ToolId::Line));
}

}  // namespace paint
