#pragma once
// The host's input on its way to the machine, in the order the user gave it. A host
// translates its own events (SDL's, a browser's) into HostEvents, queues them, at each
// poll delivers what the program may see now, and applies each one with ApplyHostEvent.
// No SDL.
#include <cstdint>
#include <deque>
#include <functional>

#include "hosts/realtime/view_layout.h"
#include "pc/keyboard/keyboard_bios.h"

namespace pc {

class Machine;

struct HostEvent {
  enum class Type : uint8_t {
    Motion,       // the pointer is at (x, y) of the window
    ButtonDown,   // `button` (1 left, 2 right, 4 middle) pressed at (x, y)
    ButtonUp,     // ... released at (x, y)
    Key,          // `key` for the keyboard buffer
    Fullscreen,   // the user asked to switch between window and full screen
    Screenshot,   // the user asked for a picture of the screen
    CloseWindow,  // the window manager asked the window to close
  };
  Type type = Type::Motion;
  int x = 0, y = 0;
  uint16_t button = 0;
  Key key{};
};

class HostEventQueue {
 public:
  void Push(const HostEvent& event) { events_.push_back(event); }
  bool Empty() const { return events_.empty(); }
  size_t Size() const { return events_.size(); }

  // Hands the queued events to `apply` in order, but stops before the release of a button
  // pressed earlier in the same call: a quick click, press and release in one batch of
  // host events, must show as pressed to at least one poll. The rest waits for the next
  // call. `apply` may throw; the event it was given is then gone from the queue.
  void Deliver(const std::function<void(const HostEvent&)>& apply);

 private:
  std::deque<HostEvent> events_;
};

// What applying an event needs from the host itself: where a window position lies on the
// screen, and what it does on the user's requests. A request the host has no handler
// for is ignored (a page has its own full screen and its own close).
struct HostEventHandlers {
  std::function<PointerPosition(int x, int y)> toPointer;
  std::function<void()> fullscreen;
  std::function<void()> screenshot;
  std::function<void()> close;
};

// Applies one delivered event: motion and buttons move the mouse driver's pointer to
// where `toPointer` puts it, and a button changes `buttons`, the host's buttons held
// down, which the driver then gets; a key goes into the keyboard buffer; a request goes
// to its handler.
void ApplyHostEvent(Machine& machine, const HostEvent& event, uint16_t& buttons,
                    const HostEventHandlers& handlers);

}  // namespace pc
