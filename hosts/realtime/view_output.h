#pragma once
// The shown frame drawn through the magnifier into a 32-bit output that a host owns (a
// window's surface, a canvas's pixels): the part of the frame the view shows, scaled as
// the layout says, and while zoomed the overview over it in a corner. After the first
// draw only what changed is drawn again, and the output rectangles that changed are
// named, so a host hands over only those. No window system.
#include <cstdint>
#include <vector>

#include "hosts/realtime/magnifier.h"
#include "hosts/realtime/overview.h"
#include "pc/hosts/frame_scaler.h"

namespace pc {

class ViewOutput {
 public:
  // Where the picture goes on the output; the next Draw draws all of it.
  void SetLayout(const ViewLayout& layout);
  const ViewLayout& Layout() const { return layout_; }
  // The magnifier's view (Magnifier::View and VisibleScreen); a change draws all again.
  void SetView(const ZoomView& view, const Rect& visibleScreen);
  const ZoomView& View() const { return view_; }
  const Rect& VisibleScreen() const { return visible_; }
  // Where the pointer is, in output pixels: the overview keeps out of its way.
  void NotePointer(int outputX, int outputY);
  // Whether the next Draw draws everything (the layout, the view or the overview's
  // place changed).
  bool NeedsWhole() const { return whole_; }

  // Draws `frame` into `output` (pixel (0, 0), `pitch` pixels a row): the rectangles of
  // the frame in `changed`, or everything when `whole` or NeedsWhole(); the borders
  // around the picture are the caller's. `opaque`: the alpha bits of the frame's pixel
  // layout. Returns the output rectangles drawn.
  const std::vector<Rect>& Draw(const ScreenImage& frame, const std::vector<Rect>& changed,
                                uint32_t* output, int pitch, uint32_t opaque, bool whole);

  // The overview as drawn last (empty at 1x) and where it goes: for a host that puts it
  // on the screen itself (a renderer on the graphics card).
  const Overview& OverviewPicture() const { return overview_; }
  const Rect& OverviewPlace() const { return overviewAt_; }
  // Brings only the overview up to date (a host that scales the frame itself); true when
  // its pixels changed.
  bool UpdateOverview(const ScreenImage& frame, const std::vector<Rect>& changed, uint32_t opaque,
                      bool whole);

 private:
  void PlaceOverview();
  void CopyOverview(uint32_t* output, int pitch, const Rect& area) const;

  ViewLayout layout_;
  ZoomView view_;
  Rect visible_{0, 0, kPictureWidth, kPictureHeight};
  FrameScaler scaler_;
  Overview overview_;
  Rect overviewAt_;  // empty at 1x
  int pointerX_ = -1, pointerY_ = -1;
  bool whole_ = true;
  std::vector<Rect> drawn_;
};

}  // namespace pc
