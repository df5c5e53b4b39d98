#pragma once
// What a window system supplies to the real-time core: its wall clock, its events, a
// wait that its input ends, a place to present the shown picture, and its answers to the
// user's requests. The SDL window and the browser canvas each supply one; the tests a
// fake with a clock of their own. Nothing here knows a window system.
#include <cstdint>
#include <vector>

#include "hosts/realtime/host_events.h"
#include "hosts/realtime/magnifier.h"
#include "hosts/realtime/shown_frame.h"
#include "hosts/realtime/view_layout.h"
#include "pc/vga/screen_image.h"

namespace pc {

class RealtimePlatform {
 public:
  // A steady wall clock in nanoseconds.
  virtual int64_t Now() = 0;
  // The platform's pending events, translated, into `queue`.
  virtual void Poll(HostEventQueue& queue) = 0;
  // Sleeps up to `nanoseconds`; input ends the sleep at once and goes into `queue`.
  // Returns whether input came.
  virtual bool Wait(int64_t nanoseconds, HostEventQueue& queue) = 0;
  // A busy program's turn for the platform's own event loop (a browser page), when the
  // core is given a yield interval; what arrived meanwhile goes into `queue`.
  virtual void Yield(HostEventQueue& /*queue*/) {}

  // The channel order the display takes, and whether it lost its picture (a new size,
  // an exposed window): the next frame is then composed and presented whole.
  virtual PixelLayout Pixels() const { return {}; }
  virtual bool NeedsWholeFrame() { return false; }
  // Shows `screen` (its Shown() picture, or through a zoomed view its picture without the
  // arrow and the arrow at its own size); only the rectangles in `changed` (Shown()'s)
  // differ from what was presented.
  virtual void Present(const ShownFrame& screen, const std::vector<Rect>& changed) = 0;
  // Where a position of the platform's events lies on the 640 x 480 screen, unzoomed: the
  // core takes it through the magnifier's view.
  virtual PointerPosition ToPointer(int x, int y) = 0;
  // The magnifier's view changed: show that part of the screen from the next frame on
  // (NeedsWholeFrame until it is presented), the level where the platform can.
  virtual void ShowView(const Magnifier& /*view*/) {}

  // The answers to the user's requests; a platform without one ignores it (a page has
  // its own full screen and its own close).
  virtual void ToggleFullscreen() {}
  virtual void SaveScreenshot(const ScreenImage& /*screen*/) {}
  virtual void CloseRequested() {}
  // The program is about to be left idle for a while (the window closes its sound).
  virtual void Resting() {}

 protected:
  ~RealtimePlatform() = default;
};

}  // namespace pc
