#pragma once
// The small picture of the whole screen that a zoomed view shows in a corner of the
// window, with the view's rectangle on it, so the user knows where the view is. The host
// draws it over its own output; the screen the program sees never holds it. Kept in the
// frame's pixel layout and redrawn only where the frame changed, so a pointer moving over
// a zoomed view costs a few pixels here. No window system.
#include <cstdint>
#include <vector>

#include "hosts/realtime/view_layout.h"
#include "pc/vga/screen_image.h"

namespace pc {

class Overview {
 public:
  // Where the overview goes on an output laid out as `layout`: the bottom right corner of
  // the picture, or the bottom left while the pointer (output pixels) is over that.
  static Rect Place(const ViewLayout& layout, int pointerX, int pointerY);

  // Brings the overview of `frame` up to date for an area of `size` (Place's width and
  // height) and the view onto screen pixels `visible` (Magnifier::VisibleScreen). Redraws
  // all of it when the size, the view or the frame's size changed, or `whole`; otherwise
  // only what samples the frame rectangles `changed`. `opaque`: the alpha bits of the
  // frame's pixel layout. Returns the overview rectangle that changed.
  Rect Update(const ScreenImage& frame, const std::vector<Rect>& changed, bool whole,
              const Rect& size, const Rect& visible, uint32_t opaque);

  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<uint32_t>& Pixels() const { return pixels_; }

 private:
  uint32_t PixelAt(const ScreenImage& frame, int x, int y) const;
  void Redraw(const ScreenImage& frame, int left, int top, int right, int bottom);

  int width_ = 0, height_ = 0;
  int frameWidth_ = 0, frameHeight_ = 0;
  Rect visible_;
  Rect box_;  // the view's rectangle in overview pixels, its white line included
  uint32_t opaque_ = 0;
  std::vector<uint32_t> pixels_;
};

}  // namespace pc
