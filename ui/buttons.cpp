// Screen buttons: the current hit table, the polling hit test and the bevelled frames
// that show whether a button is up or down.
#include <stdexcept>

#include "graphics/primitives.h"
#include "ui/input.h"

namespace ui {

HitTable& Input::CurrentTable() const {
  if (!current_) throw std::logic_error("no hit table selected");
  return *current_;
}

void SelectHitTable(Input& in, HitTable& table) {
  in.current_ = &table;
}

void HitTest(Input& in) {
  HitTable& table = in.CurrentTable();
  table.result = -1;
  const pc::MouseState mouse = ReadMouse(in);
  if (mouse.buttons != kLeftAlone) return;
  for (size_t i = 0; i < table.rects.size(); ++i) {
    const HitRect& r = table.rects[i];
    if (r.x1 <= mouse.x && mouse.x <= r.x2 && r.y1 <= mouse.y && mouse.y <= r.y2) {
      table.result = int16_t(i);
      return;
    }
  }
}

namespace {

void Edge(graphics::Graphics& g, int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t color) {
  graphics::DrawLineBetween(g, x1, y1, x2, y2, color);
}

// Top and left edges in `light`, bottom and right in `dark`, exactly on the border.
// The raster operation is left as the caller has it (replace outside the rubber band).
void DrawFrame(Input& in, int i, uint8_t light, uint8_t dark) {
  const HitRect r = in.CurrentTable().rects.at(size_t(i));
  HidePointer(in);
  Edge(in.g, r.x1, r.y1, r.x2, r.y1, light);
  Edge(in.g, r.x1, r.y1, r.x1, r.y2, light);
  Edge(in.g, r.x1, r.y2, r.x2, r.y2, dark);
  Edge(in.g, r.x2, r.y1, r.x2, r.y2, dark);
  ShowPointer(in);
}

}  // namespace

void DrawRaisedFrame(Input& in, int i) {
  DrawFrame(in, i, 15, 0);
}

void DrawSunkenFrame(Input& in, int i) {
  DrawFrame(in, i, 0, 15);
}

}  // namespace ui
