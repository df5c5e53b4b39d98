/*
 * Decides for each host event whether it belongs to the magnifier or to the program. The wheel,
 * the zoom keys and the middle button are kept; motion and the other buttons update the remembered
 * pointer and still go to the program. Each magnifier call that reports a change increments
 * changes_, which the host compares against the last value it showed.
 */
#include "hosts/realtime/view_input.h"

namespace pc {

namespace {

constexpr uint16_t kLeft = 1, kMiddle = 4;

bool OverPicture(PointerPosition at) {
  return at.x >= 0 && at.x < kPictureWidth && at.y >= 0 && at.y < kPictureHeight;
}

}  // namespace

// Without a known pointer over the picture, zooming centres on (kPictureWidth / 2, kPictureHeight
// / 2).
PointerPosition ViewInput::KeyCentre() const {
  return pointerKnown_ && OverPicture(at_) ? at_
                                           : PointerPosition{kPictureWidth / 2, kPictureHeight / 2};
}

bool ViewInput::Take(const HostEvent& event, PointerPosition at) {
  using Type = HostEvent::Type;
  switch (event.type) {
    case Type::Motion:
    case Type::ButtonDown:
    case Type::ButtonUp:
      pointerKnown_ = true;
      windowX_ = event.x;
      windowY_ = event.y;
      at_ = at;
      break;
    // Returns true even off the picture, so a wheel event never reaches the program.
    case Type::Wheel:
      // Only over the picture: the wheel over the borders is nobody's.
      if (OverPicture(at)) Changed(magnifier_.Step(event.steps, at));
      return true;
    case Type::ZoomKey:
      // Steps of zero resets the level to 1; any other count steps the zoom.
      Changed(event.steps == 0 ? magnifier_.SetLevel(1, KeyCentre())
                               : magnifier_.Step(event.steps, KeyCentre()));
      return true;
    default:
      return false;
  }
  // Motion is also offered to the magnifier's pan, yet still goes on to the program.
  if (event.type == Type::Motion) {
    Changed(magnifier_.PanTo(at));
    return false;
  }
  if (event.button == kMiddle) {
    if (event.type == Type::ButtonDown) {
      magnifier_.BeginPan(at);
    } else {
      magnifier_.EndPan();
    }
    return true;
  }
  if (event.button == kLeft) {
    // A left release also stops the view from following.
    drawing_ = event.type == Type::ButtonDown;
    if (!drawing_) magnifier_.StopFollowing();
  }
  return false;
}

bool ViewInput::Follow(int64_t now) {
  // No following while panning, or before any pointer position has arrived.
  if (!drawing_ || magnifier_.Panning() || !pointerKnown_) return false;
  const bool moved = magnifier_.Follow(at_, now);
  Changed(moved);
  return moved;
}

bool ViewInput::Following() const {
  return drawing_ && !magnifier_.Panning() && pointerKnown_ && magnifier_.WouldFollow(at_);
}

}  // namespace pc
