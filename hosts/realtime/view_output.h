#pragma once
// The shown frame drawn through the magnifier into a 32-bit output that a host owns (a
// window's surface, a canvas's pixels): the part of the frame the view shows, scaled as
// the layout says, and while zoomed the overview over it in a corner and the mouse
// driver's arrow at its unzoomed size, its tip in the middle of the screen pixel it
// points at (an arrow enlarged eight times would hide what it points at, and cost more to
// move). After the first draw only what changed is drawn again, and the output
// rectangles that changed are named, so a host hands over only those. No window system.
#include <cstdint>
#include <vector>

#include "hosts/realtime/frame_scaler.h"
#include "hosts/realtime/magnifier.h"
#include "hosts/realtime/overview.h"
#include "hosts/realtime/shown_frame.h"

namespace pc {

// The screen as ShownFrame has it: the picture with and without the arrow, what changed
// in the latter, and where the arrow is (driver position, frame pixels it covers).
struct ShownPicture {
  const ScreenImage* shown = nullptr;
  const ScreenImage* bare = nullptr;
  const std::vector<Rect>* bareChanges = nullptr;
  bool pointerShown = false;
  int pointerX = 0, pointerY = 0;
  Rect pointerRect;
};
ShownPicture ShownPictureOf(const ShownFrame& screen);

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

  // Draws `screen` into `output` (pixel (0, 0), `pitch` pixels a row): at 1x the picture
  // with the arrow, its rectangles in `changed` (ShownFrame::Update's); zoomed the picture
  // without it, what changed of that, then the overview and the arrow. Everything when
  // `whole` or NeedsWhole(); the borders around the picture are the caller's. `opaque`:
  // the alpha bits of the frame's pixel layout. Returns the output rectangles drawn.
  const std::vector<Rect>& Draw(const ShownPicture& screen, const std::vector<Rect>& changed,
                                uint32_t* output, int pitch, uint32_t opaque, bool whole);

  // The arrow as a zoomed view shows it, for a host that puts it on the screen itself:
  // `sprite` gets its pixels (alpha 0 where it is clear), `size` its size x size blocks;
  // returns where it goes on the output (empty at 1x or without an arrow).
  Rect ArrowSprite(const ShownPicture& screen, ScreenImage& sprite) const;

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
  // Output pixels per frame pixel at 1x, at least 1: the arrow's block size.
  int ArrowBlock(const ScreenImage& frame) const;
  // Where arrow pixel (0, 0) (the frame pixel at the top left of its rectangle) goes.
  void ArrowOrigin(const ShownPicture& screen, int& x, int& y) const;
  Rect DrawArrow(const ShownPicture& screen, uint32_t* output, int pitch) const;

  ViewLayout layout_;
  ZoomView view_;
  Rect visible_{0, 0, kPictureWidth, kPictureHeight};
  FrameScaler scaler_;
  Overview overview_;
  Rect overviewAt_;  // empty at 1x
  int pointerX_ = -1, pointerY_ = -1;
  bool whole_ = true;
  std::vector<Rect> drawn_;
  Rect arrowAt_;  // where the arrow was drawn last (zoomed)
  bool arrowShown_ = false;
  int arrowX_ = -1, arrowY_ = -1;
};

}  // namespace pc
