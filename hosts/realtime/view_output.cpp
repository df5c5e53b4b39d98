#include "hosts/realtime/view_output.h"

#include <algorithm>

namespace pc {

void ViewOutput::SetLayout(const ViewLayout& layout) {
  layout_ = layout;
  PlaceOverview();
  whole_ = true;
}

void ViewOutput::SetView(const ZoomView& view, const Rect& visibleScreen) {
  if (view == view_) return;
  view_ = view;
  visible_ = visibleScreen;
  PlaceOverview();
  whole_ = true;
}

void ViewOutput::NotePointer(int outputX, int outputY) {
  pointerX_ = outputX;
  pointerY_ = outputY;
  if (view_.level == 1) return;
  const Rect before = overviewAt_;
  PlaceOverview();
  if (!(overviewAt_ == before)) whole_ = true;
}

void ViewOutput::PlaceOverview() {
  overviewAt_ = view_.level > 1 ? Overview::Place(layout_, pointerX_, pointerY_) : Rect{};
}

bool ViewOutput::UpdateOverview(const ScreenImage& frame, const std::vector<Rect>& changed,
                                uint32_t opaque, bool whole) {
  if (overviewAt_.Empty()) return false;
  return !overview_.Update(frame, changed, whole, overviewAt_, visible_, opaque).Empty();
}

// The overview's pixels that fall in output rectangle `area`.
void ViewOutput::CopyOverview(uint32_t* output, int pitch, const Rect& area) const {
  const Rect& o = overviewAt_;
  const int left = std::max(area.x, o.x), top = std::max(area.y, o.y);
  const int right = std::min(area.x + area.w, o.x + overview_.Width());
  const int bottom = std::min(area.y + area.h, o.y + overview_.Height());
  if (left >= right) return;
  for (int y = top; y < bottom; ++y) {
    const uint32_t* from =
        overview_.Pixels().data() + size_t(y - o.y) * size_t(overview_.Width()) + (left - o.x);
    std::copy(from, from + (right - left), output + size_t(y) * size_t(pitch) + size_t(left));
  }
}

const std::vector<Rect>& ViewOutput::Draw(const ScreenImage& frame,
                                          const std::vector<Rect>& changed, uint32_t* output,
                                          int pitch, uint32_t opaque, bool whole) {
  drawn_.clear();
  whole = whole || whole_;
  whole_ = false;
  if (!scaler_.ConfiguredFor(layout_, frame.width, frame.height, view_))
    scaler_.Configure(layout_, frame.width, frame.height, view_);
  const bool overviewChanged = UpdateOverview(frame, changed, opaque, whole);
  if (whole) {
    scaler_.Draw(frame, output, pitch, layout_.picture);
    if (!overviewAt_.Empty()) CopyOverview(output, pitch, overviewAt_);
    drawn_.push_back(layout_.picture);
    return drawn_;
  }
  for (const Rect& r : changed) {
    const Rect out = scaler_.OutputRectFor(r);
    if (out.Empty()) continue;
    scaler_.Draw(frame, output, pitch, out);
    // The overview stays on top of what was drawn under it.
    if (!overviewAt_.Empty()) CopyOverview(output, pitch, out);
    drawn_.push_back(out);
  }
  if (overviewChanged) {
    CopyOverview(output, pitch, overviewAt_);
    drawn_.push_back(overviewAt_);
  }
  return drawn_;
}

}  // namespace pc
