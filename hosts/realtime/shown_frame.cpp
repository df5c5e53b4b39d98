/*
 * Keeps two pictures of the screen: frame_, exactly as video memory composes, and shown_, the same
 * with the mouse arrow drawn on it. Update first composes changed rows into both, then
 * OverlayPointer puts back the old arrow area from frame_ and draws the arrow again where needed.
 * Every rectangle of shown_ it touches goes into damage_, which the host presents. Changed runs
 * the same tests as Update, so a host can tell a frame is due without composing one.
 */
#include "hosts/realtime/shown_frame.h"

#include <algorithm>

#include "hosts/realtime/pointer_image.h"

namespace pc {

namespace {

// Rectangles are half-open, and an empty one overlaps nothing, so the pointerRect_ cleared on a
// resize never counts as redrawn.
bool Overlaps(const Rect& a, const Rect& b) {
  return !a.Empty() && !b.Empty() && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h &&
         b.y < a.y + a.h;
}

}  // namespace

bool ShownFrame::Changed(const Machine& m) const {
  const bool visible = m.mouse.PointerVisible();
  // Movement counts only while the pointer is visible; a hidden pointer matters only when its
  // visibility flips.
  const bool moved = visible && (m.mouse.X() != pointerX_ || m.mouse.Y() != pointerY_);
  return !composed_ || m.vga.ChangeCount() != shownChanges_ || moved || visible != pointerShown_;
}

const std::vector<Rect>& ShownFrame::Update(Machine& m, PixelLayout layout, bool whole) {
  const bool visible = m.mouse.PointerVisible();
  const bool moved = visible && (m.mouse.X() != pointerX_ || m.mouse.Y() != pointerY_);
  damage_.clear();
  // With composed_ still false, the first update always composes the whole frame.
  if (whole || !composed_ || m.vga.ChangeCount() != shownChanges_)
    ComposeChangedRows(m, layout, whole || !composed_);
  OverlayPointer(m, layout, visible, moved);
  composed_ = true;
  return damage_;
}

// The rows video memory changed, composed into both pictures, as frame rectangles.
void ShownFrame::ComposeChangedRows(Machine& m, PixelLayout layout, bool whole) {
  int width, height;
  FrameSize(m.vga, width, height);
  const bool resized = frame_.width != width || frame_.height != height;
  // Only the planar 640 x 480 display is taken row by row; every other display kind is composed
  // whole.
  whole =
      whole || resized || m.vga.AllRowsChanged() || m.vga.Display() != DisplayKind::Planar640x480;
  if (resized) {
    // The shown picture starts afresh at the new size: no arrow on it to take away.
    pointerShown_ = false;
    pointerRect_ = Rect{};
  }
  auto takeRows = [&](int first, int last) {
    ComposeRows(m.vga, frame_, first, last, layout);
    // A first take, or one after a resize, copies the whole frame so shown_ has the right size
    // before rows are copied into it.
    if (shown_.width != frame_.width || shown_.height != frame_.height) shown_ = frame_;
    std::copy(frame_.pixels.begin() + size_t(first) * frame_.width,
              frame_.pixels.begin() + size_t(last + 1) * frame_.width,
              shown_.pixels.begin() + size_t(first) * frame_.width);
    damage_.push_back(Rect{0, first, frame_.width, last - first + 1});
  };
  if (whole) {
    takeRows(0, height - 1);
  } else {
    // Runs of consecutive changed rows become one full-width rectangle each: rows 3, 4, 5 and 9
    // give a rectangle of rows 3 to 5 and one of row 9.
    for (int row = 0; row < height;) {
      if (!m.vga.RowChanged(row)) {
        ++row;
        continue;
      }
      int last = row;
      while (last + 1 < height && m.vga.RowChanged(last + 1)) ++last;
      takeRows(row, last);
      row = last + 1;
    }
  }
  // After this, Changed sees no video change until the VGA's change count moves again.
  m.vga.ClearChangedRows();
  shownChanges_ = m.vga.ChangeCount();
}

// The pointer over the shown picture: the old place restored from the frame, the arrow
// drawn anew when it moved or the rows under it were redrawn.
void ShownFrame::OverlayPointer(const Machine& m, PixelLayout layout, bool visible, bool moved) {
  bool underRedrawn = false;
  // Rows copied from frame_ have wiped the arrow out of shown_, so an arrow under any damaged
  // rectangle has to be drawn again.
  for (const Rect& r : damage_) underRedrawn |= Overlaps(r, pointerRect_);
  // Restoring comes before drawing because the new arrow can overlap the old place; the other
  // order would erase part of it.
  if (pointerShown_ && (moved || !visible || underRedrawn)) {
    for (int y = pointerRect_.y; y < pointerRect_.y + pointerRect_.h; ++y) {
      // PointerBounds clipped this rectangle to the frame, so each row copy stays inside both
      // pictures.
      const size_t at = size_t(y) * frame_.width + pointerRect_.x;
      std::copy_n(frame_.pixels.begin() + at, pointerRect_.w, shown_.pixels.begin() + at);
    }
    damage_.push_back(pointerRect_);
  }
  if (visible && (moved || !pointerShown_ || underRedrawn)) {
    DrawPointer(m.vga, m.mouse.X(), m.mouse.Y(), shown_, layout);
    pointerRect_ = PointerBounds(m.mouse.X(), m.mouse.Y(), shown_.width, shown_.height);
    damage_.push_back(pointerRect_);
  }
  pointerShown_ = visible;
  pointerX_ = m.mouse.X();
  pointerY_ = m.mouse.Y();
}

}  // namespace pc
