#pragma once
// The host's magnifier: a view onto the 640 x 480 screen, enlarged 1, 2, 3, 4, 6 or 8
// times, that the program never knows about. Plain numbers, no window system: the real-
// time hosts drive it from the wheel, Ctrl +/-/0 and the middle button, and every
// pointer position goes through it, so the program sees the screen coordinates it would
// see unzoomed at that spot.
//
// Positions over the picture come in picture units: the unzoomed 640 x 480 pointer space
// that WindowToPointer gives. At level z the view is that same 640 x 480 window laid over
// the screen enlarged z times; its origin is in those enlarged units, so a view 640 / z
// screen pixels wide (213 1/3 at 3x) still lands on whole output pixels, and zooming about
// the pointer keeps even the part of a screen pixel under it.
#include <cstdint>
#include <string>

#include "hosts/realtime/view_layout.h"

namespace pc {

// The levels, in the order the wheel and the keys step through them.
inline constexpr int kZoomLevels[] = {1, 2, 3, 4, 6, 8};

// What a scaler needs to show the view: the level and the origin in enlarged units.
struct ZoomView {
  int level = 1;
  int x = 0, y = 0;
  bool operator==(const ZoomView&) const = default;
};

class Magnifier {
 public:
  // How far inside the view's edge the pointer of a drawing tool makes the view follow,
  // and how fast it then moves: half a view a second, the same pace on the screen at
  // every level.
  static constexpr int kEdgeBand = 8;
  static constexpr int64_t kFollowUnitsPerSecond = 320;
  // A longer gap between two follow steps (a stall, a blocked host) counts as this much,
  // so the view never jumps.
  static constexpr int64_t kLongestFollowStep = 50'000'000;

  int Level() const { return kZoomLevels[index_]; }
  bool Zoomed() const { return index_ > 0; }
  ZoomView View() const { return ZoomView{Level(), x_, y_}; }

  // One level in (steps > 0) or out (steps < 0), `steps` levels at most, keeping the screen
  // pixel at picture point `at` where it is (as far as the screen's edges allow). True
  // when the view changed.
  bool Step(int steps, PointerPosition at);
  // To `level` (one of kZoomLevels; others are ignored), about `at` as Step does.
  bool SetLevel(int level, PointerPosition at);

  // The screen position under picture point `at`. Points off the picture (over the
  // borders, or outside the window while a button is held) map past the view's edge.
  PointerPosition ToScreen(PointerPosition at) const;
  // The screen pixels the view shows, those it shows only in part included.
  Rect VisibleScreen() const;

  // Dragging with the middle button: the screen moves with the pointer.
  void BeginPan(PointerPosition at);
  bool PanTo(PointerPosition at);  // true when the view moved
  void EndPan() { panning_ = false; }
  bool Panning() const { return panning_; }

  // While a drawing tool's button is held and the pointer is at `at`: when that is within
  // kEdgeBand of the view's edge (or past it), moves the view that way at the steady pace
  // for the time since the last call (`now`, nanoseconds, any steady clock). True when the
  // view moved. The first call of a stretch at the edge only notes the time.
  bool Follow(PointerPosition at, int64_t now);
  // Whether Follow would move the view for the pointer at `at`: a host keeps calling it,
  // and does not block, while this holds.
  bool WouldFollow(PointerPosition at) const;
  // The button was released or the pointer left the edge: the next stretch starts afresh.
  void StopFollowing() { following_ = false; }

 private:
  static int FollowDirection(int at, int extent);
  int Extent(int axis) const;  // the largest origin along x (0) or y (1)
  bool MoveTo(int64_t x, int64_t y);

  int index_ = 0;
  int x_ = 0, y_ = 0;
  bool panning_ = false;
  PointerPosition panFrom_;
  int panX_ = 0, panY_ = 0;
  bool following_ = false;
  int64_t followTime_ = 0;
  int64_t followCarry_ = 0;  // unit-nanoseconds not yet moved, so slow polls lose nothing
};

// The window title: the program's name, and the level while zoomed ("palvoro — 4×").
std::string ViewTitle(const std::string& programName, int level);

}  // namespace pc
