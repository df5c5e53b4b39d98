#pragma once
// The screen as a real-time host shows it, for any window system: the frame as video
// memory has it, composed again only where rows changed, and a copy with the mouse
// driver's arrow over it, which is what goes to the display. Each update names the
// rectangles of the shown picture that changed, so a host hands over only those. No SDL.
#include <cstdint>
#include <vector>

#include "hosts/realtime/view_layout.h"
#include "pc/host_ports.h"
#include "pc/vga/screen_image.h"

namespace pc {

class ShownFrame {
 public:
  // Whether a frame shown now would differ: video memory changed, or the pointer moved,
  // appeared or went away.
  bool Changed(const DisplaySource& display) const;

  // Brings both pictures up to date, pixels packed in `layout`, and returns the changed
  // rectangles of Shown(). `whole`: compose everything (the display lost its picture).
  // Tells the display that its changed rows are shown.
  const std::vector<Rect>& Update(DisplaySource& display, PixelLayout layout, bool whole);

  // The picture with the pointer over it.
  const ScreenImage& Shown() const { return shown_; }

  // For a host that draws the arrow itself (a magnified view shows it at its own size):
  // the picture without the arrow, the rectangles of it the last Update changed, and
  // where the arrow is on Shown().
  const ScreenImage& Bare() const { return frame_; }
  const std::vector<Rect>& BareChanges() const { return bareDamage_; }
  bool ArrowVisible() const { return pointerShown_; }
  int ArrowX() const { return pointerX_; }
  int ArrowY() const { return pointerY_; }
  const Rect& ArrowRect() const { return pointerRect_; }

 private:
  void ComposeChangedRows(DisplaySource& display, PixelLayout layout, bool whole);
  void OverlayPointer(const Vga& vga, PointerShown pointer, PixelLayout layout);
  bool Moved(PointerShown pointer) const;

  ScreenImage frame_, shown_;
  uint64_t shownChanges_ = 0;
  bool composed_ = false;
  bool pointerShown_ = false;
  int pointerX_ = -1, pointerY_ = -1;
  Rect pointerRect_;  // frame pixels under the pointer as shown
  std::vector<Rect> damage_;
  std::vector<Rect> bareDamage_;
};

}  // namespace pc
