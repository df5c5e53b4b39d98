// Line, FilledBox and Box: one skeleton. While the left button is held the shape follows
// the pointer as a rubber band drawn by XOR in colour 15, so drawing it a second time
// removes it without a copy of the screen; on release the rubber band goes and the shape
// is drawn in the current colour.
#include <optional>

#include "graphics/primitives.h"
#include "paint/paint_state.h"
#include "paint/tool_handlers.h"

namespace paint {

namespace {

struct Point {
  int16_t x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

// Draws a member's shape between the anchor and a point in one colour, with the raster
// operation the caller has set. The rubber band and the final shape are the same calls.
using ShapeDrawer = void (*)(graphics::Graphics& g, Point a, Point p, uint8_t color);

void StraightLine(graphics::Graphics& g, Point from, Point to, uint8_t color) {
  graphics::DrawLineBetween(g, from.x, from.y, to.x, to.y, color);
}

// Interior and both edge colours alike: a solid rectangle including its border.
void SolidBox(graphics::Graphics& g, Point a, Point p, uint8_t color) {
  graphics::DrawBoxBetween(g, a.x, a.y, p.x, p.y, color, color, color);
}

// Top, left, bottom, right. Under XOR each corner is covered twice and stays as it was.
void Outline(graphics::Graphics& g, Point a, Point p, uint8_t color) {
  StraightLine(g, {a.x, a.y}, {p.x, a.y}, color);
  StraightLine(g, {a.x, a.y}, {a.x, p.y}, color);
  StraightLine(g, {a.x, p.y}, {p.x, p.y}, color);
  StraightLine(g, {p.x, a.y}, {p.x, p.y}, color);
}

// The three members. Rubber band: the shape in colour 15 under XOR; final shape: the
// same calls in the current colour, replacing.
enum class Member { Line, FilledBox, Box };
constexpr ShapeDrawer kMemberShapes[] = {
    &StraightLine,  // Line
    &SolidBox,      // FilledBox
    &Outline,       // Box
};
constexpr uint8_t kRubberBandColor = 15;

// One stroke's points: the press point, where the rubber band is on the screen, and
// where the pointer was last read.
struct Stroke {
  Point anchor, last, current;
  bool drawn = false;  // a rubber band is on the screen
};

// The band now on the screen, for a rescue copy to take off (paint_state.h): the values
// are copied, as the copy may be made after this stroke's frame is gone.
void NoteBand(PaintState& state, ShapeDrawer shape, Point anchor, Point at) {
  graphics::Graphics& g = state.graphics;
  state.takeOffRubberBand = [&g, shape, anchor, at] {
    g.shape.rasterOp = graphics::kXor;
    shape(g, anchor, at, kRubberBandColor);
    g.shape.rasterOp = graphics::kReplace;
  };
}

// Polls until the left button alone is down inside the drawing area. A press outside
// that is dragged in starts the stroke at the first position polled inside.
std::optional<Stroke> WaitForStroke(PaintState& state) {
  for (;;) {
    if (CheckToolChange(state)) return std::nullopt;
    const pc::MouseState mouse = ui::ReadMouse(state.input);
    if (mouse.buttons != ui::kLeftAlone) continue;
    if (!ui::InDrawingArea(mouse.x, mouse.y)) continue;
    const Point at{mouse.x, mouse.y};
    return Stroke{at, at, at, false};
  }
}

// Follows the drag until the button is released (or another one joins it), then draws
// the final shape; returns early when another tool is chosen.
void FollowStroke(PaintState& state, ShapeDrawer shape, Stroke stroke) {
  ui::Input& in = state.input;
  graphics::Graphics& g = state.graphics;
  for (;;) {
    g.shape.rasterOp = graphics::kReplace;
    if (CheckToolChange(state)) return;
    ui::ConfinePointer(in);
    g.shape.rasterOp = graphics::kXor;
    if (!stroke.drawn) {
      // The first rubber band is the degenerate shape at the press point.
      stroke.drawn = true;
      ui::HidePointer(in);
      shape(g, stroke.anchor, stroke.current, kRubberBandColor);
      NoteBand(state, shape, stroke.anchor, stroke.current);
      ui::ShowPointer(in);
    } else if (stroke.current != stroke.last) {
      ui::HidePointer(in);
      shape(g, stroke.anchor, stroke.last, kRubberBandColor);
      shape(g, stroke.anchor, stroke.current, kRubberBandColor);
      NoteBand(state, shape, stroke.anchor, stroke.current);
      ui::ShowPointer(in);
    }
    stroke.last = stroke.current;

    const pc::MouseState mouse = ui::ReadMouse(in);
    stroke.current = {mouse.x, mouse.y};
    if (mouse.buttons == ui::kLeftAlone) {
      if (ui::InDrawingArea(mouse.x, mouse.y)) continue;
      // Held outside the drawing area (the confinement keeps the driver from reporting
      // it): the stroke is abandoned without drawing.
      ui::HidePointer(in);
      shape(g, stroke.anchor, stroke.last, kRubberBandColor);
      ui::ShowPointer(in);
      return;
    }
    // Released, or another button joined: the shape ends where the pointer was read now,
    // even if the last rubber band was drawn one position earlier.
    ui::HidePointer(in);
    shape(g, stroke.anchor, stroke.last, kRubberBandColor);
    g.shape.rasterOp = graphics::kReplace;
    shape(g, stroke.anchor, stroke.current, state.editor.currentColor);
    state.pictureChanged = true;
    ui::ShowPointer(in);
    return;
  }
}

// One call, at most one stroke. The raster operation is replace whenever another part
// can draw: at every CheckToolChange and on leaving.
void RubberBandTool(PaintState& state, Member member) {
  if (std::optional<Stroke> stroke = WaitForStroke(state))
    FollowStroke(state, kMemberShapes[int(member)], *stroke);
  // No band of this stroke is on the screen now: it was taken off, or left to the
  // picture by a change of tool.
  state.takeOffRubberBand = nullptr;
  ui::FreePointer(state.input);
  state.graphics.shape.rasterOp = graphics::kReplace;
}

}  // namespace

void LineTool(PaintState& state) {
  RubberBandTool(state, Member::Line);
}
void FilledBoxTool(PaintState& state) {
  RubberBandTool(state, Member::FilledBox);
}
void BoxTool(PaintState& state) {
  RubberBandTool(state, Member::Box);
}

}  // namespace paint
