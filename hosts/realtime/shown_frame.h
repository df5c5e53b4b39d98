#pragma once
// The screen as a real-time host shows it, for any window system: the frame as video
// memory has it, composed again only where rows changed, and a copy with the mouse
// driver's arrow over it, which is what goes to the display. Each update names the
// rectangles of the shown picture that changed, so a host hands over only those. No SDL.
#include <cstdint>
#include <vector>

#include "hosts/realtime/view_layout.h"
#include "pc/machine.h"
#include "pc/vga/screen_image.h"

namespace pc {

class ShownFrame {
 public:
  // Whether a frame shown now would differ: video memory changed, or the pointer moved,
  // appeared or went away.
  bool Changed(const Machine& m) const;

  // Brings both pictures up to date, pixels packed in `layout`, and returns the changed
  // rectangles of Shown(). `whole`: compose everything (the display lost its picture).
  // Clears the VGA's changed rows.
  const std::vector<Rect>& Update(Machine& m, PixelLayout layout, bool whole);

  // The picture with the pointer over it.
  const ScreenImage& Shown() const { return shown_; }

 private:
  void ComposeChangedRows(Machine& m, PixelLayout layout, bool whole);
  void OverlayPointer(const Machine& m, PixelLayout layout, bool visible, bool moved);

  ScreenImage frame_, shown_;
  uint64_t shownChanges_ = 0;
  bool composed_ = false;
  bool pointerShown_ = false;
  int pointerX_ = -1, pointerY_ = -1;
  Rect pointerRect_;  // frame pixels under the pointer as shown
  std::vector<Rect> damage_;
};

}  // namespace pc
