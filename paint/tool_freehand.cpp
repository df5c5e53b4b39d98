// Freehand: the pen. While the left button is held in the drawing area it joins each
// polled position to the previous one with a straight line, so fast movements leave no
// gaps. One call serves any number of strokes; it returns only when another tool is
// chosen.
#include "graphics/primitives.h"
#include "paint/paint_state.h"
#include "paint/tool_handlers.h"

namespace paint {

void FreehandTool(PaintState& state) {
  ui::Input& in = state.input;
  graphics::ShapeParams& shape = state.graphics.shape;
  bool penUp = true;
  int16_t previousX = 0, previousY = 0;
  ui::FreePointer(in);
  while (!CheckToolChange(state)) {
    const pc::MouseState mouse = ui::ReadMouse(in);
    // Outside the drawing area the pen state stays as it is: a press outside that is
    // dragged in starts the stroke at the first position polled inside.
    if (!ui::InDrawingArea(mouse.x, mouse.y)) continue;
    if (mouse.buttons != ui::kLeftAlone) {
      // Released, or another button joined: pen up, and the pointer may leave again.
      ui::FreePointer(in);
      penUp = true;
      continue;
    }
    ui::ConfinePointer(in);
    if (!penUp && mouse.x == previousX && mouse.y == previousY) continue;
    // The first point of a stroke is a dot; every later one a segment back to the last.
    shape.lineX1 = mouse.x;
    shape.lineY1 = mouse.y;
    shape.lineX2 = penUp ? mouse.x : previousX;
    shape.lineY2 = penUp ? mouse.y : previousY;
    shape.lineColor = state.editor.currentColor;
    shape.rasterOp = graphics::kReplace;
    ui::HidePointer(in);
    graphics::DrawLine(state.graphics);
    state.pictureChanged = true;
    ui::ShowPointer(in);
    previousX = mouse.x;
    previousY = mouse.y;
    penUp = false;
  }
  ui::ShowPointer(in);
  ui::FreePointer(in);
}

}  // namespace paint
