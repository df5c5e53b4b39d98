#pragma once
// The host's own share of the input: the wheel and Ctrl +/-/0 zoom the magnifier, the
// middle button pans it, and while the left button is held at the view's edge the view
// follows. A real-time host shows each delivered event to Take before it applies it; what
// Take keeps never reaches the program. Pointer positions come as picture points (the
// unzoomed 640 x 480 space, WindowToPointer) and go to the program through ToScreen.
#include <cstdint>

#include "hosts/realtime/host_events.h"
#include "hosts/realtime/magnifier.h"

namespace pc {

class ViewInput {
 public:
  const Magnifier& View() const { return magnifier_; }
  // The screen position the program sees for picture point `at`.
  PointerPosition ToScreen(PointerPosition at) const { return magnifier_.ToScreen(at); }

  // `event` as delivered, `at` its position as a picture point (for events with one).
  // True when the event is the host's (the wheel, the middle button, the zoom keys).
  bool Take(const HostEvent& event, PointerPosition at);

  // Moves the view along while a drawing tool holds it at its edge (see
  // Magnifier::Follow); true when it moved. `now`: nanoseconds of a steady clock.
  bool Follow(int64_t now);
  // Whether the view is following now: the host keeps calling Follow instead of blocking.
  bool Following() const;

  // Counts every change of the view, so a display knows when to draw it all again.
  uint64_t Changes() const { return changes_; }
  // The last pointer position in window coordinates: after the view moved under a still
  // pointer, the host moves the program's pointer there again.
  bool PointerKnown() const { return pointerKnown_; }
  int PointerX() const { return windowX_; }
  int PointerY() const { return windowY_; }

 private:
  void Changed(bool changed) { changes_ += changed ? 1 : 0; }
  // Where a zoom key zooms about: the pointer when it is over the picture, else the
  // middle of the view.
  PointerPosition KeyCentre() const;

  Magnifier magnifier_;
  uint64_t changes_ = 0;
  bool drawing_ = false;  // the left button is held
  bool pointerKnown_ = false;
  int windowX_ = 0, windowY_ = 0;
  PointerPosition at_;  // the pointer as a picture point
};

}  // namespace pc
