#include "hosts/realtime/shown_frame.h"

#include <algorithm>

#include "hosts/realtime/pointer_image.h"

namespace pc {

namespace {

bool Overlaps(const Rect& a, const Rect& b) {
  return !a.Empty() && !b.Empty() && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h &&
         b.y < a.y + a.h;
}

}  // namespace

bool ShownFrame::Moved(PointerShown pointer) const {
  return pointer.visible && (pointer.x != pointerX_ || pointer.y != pointerY_);
}

bool ShownFrame::Changed(const DisplaySource& display) const {
  const PointerShown pointer = display.Pointer();
  return !composed_ || display.Adapter().ChangeCount() != shownChanges_ || Moved(pointer) ||
         pointer.visible != pointerShown_;
}

const std::vector<Rect>& ShownFrame::Update(DisplaySource& display, PixelLayout layout,
                                            bool whole) {
  const Vga& vga = display.Adapter();
  damage_.clear();
  bareDamage_.clear();
  if (whole || !composed_ || vga.ChangeCount() != shownChanges_)
    ComposeChangedRows(display, layout, whole || !composed_);
  OverlayPointer(vga, display.Pointer(), layout);
  composed_ = true;
  return damage_;
}

// The rows video memory changed, composed into both pictures, as frame rectangles.
void ShownFrame::ComposeChangedRows(DisplaySource& display, PixelLayout layout, bool whole) {
  const Vga& vga = display.Adapter();
  int width, height;
  FrameSize(vga, width, height);
  const bool resized = frame_.width != width || frame_.height != height;
  whole = whole || resized || vga.AllRowsChanged() || vga.Display() != DisplayKind::Planar640x480;
  if (resized) {
    // The shown picture starts afresh at the new size: no arrow on it to take away.
    pointerShown_ = false;
    pointerRect_ = Rect{};
  }
  auto takeRows = [&](int first, int last) {
    ComposeRows(vga, frame_, first, last, layout);
    if (shown_.width != frame_.width || shown_.height != frame_.height) shown_ = frame_;
    std::copy(frame_.pixels.begin() + size_t(first) * frame_.width,
              frame_.pixels.begin() + size_t(last + 1) * frame_.width,
              shown_.pixels.begin() + size_t(first) * frame_.width);
    damage_.push_back(Rect{0, first, frame_.width, last - first + 1});
    bareDamage_.push_back(damage_.back());
  };
  if (whole) {
    takeRows(0, height - 1);
  } else {
    for (int row = 0; row < height;) {
      if (!vga.RowChanged(row)) {
        ++row;
        continue;
      }
      int last = row;
      while (last + 1 < height && vga.RowChanged(last + 1)) ++last;
      takeRows(row, last);
      row = last + 1;
    }
  }
  display.RowsShown();
  shownChanges_ = vga.ChangeCount();
}

// The pointer over the shown picture: the old place restored from the frame, the arrow
// drawn anew when it moved or the rows under it were redrawn.
void ShownFrame::OverlayPointer(const Vga& vga, PointerShown pointer, PixelLayout layout) {
  const bool moved = Moved(pointer);
  bool underRedrawn = false;
  for (const Rect& r : damage_) underRedrawn |= Overlaps(r, pointerRect_);
  if (pointerShown_ && (moved || !pointer.visible || underRedrawn)) {
    for (int y = pointerRect_.y; y < pointerRect_.y + pointerRect_.h; ++y) {
      const size_t at = size_t(y) * frame_.width + pointerRect_.x;
      std::copy_n(frame_.pixels.begin() + at, pointerRect_.w, shown_.pixels.begin() + at);
    }
    damage_.push_back(pointerRect_);
  }
  if (pointer.visible && (moved || !pointerShown_ || underRedrawn)) {
    DrawPointer(vga, pointer.x, pointer.y, shown_, layout);
    pointerRect_ = PointerBounds(pointer.x, pointer.y, shown_.width, shown_.height);
    damage_.push_back(pointerRect_);
  }
  pointerShown_ = pointer.visible;
  pointerX_ = pointer.x;
  pointerY_ = pointer.y;
}

}  // namespace pc
