#pragma once
// The host's input on its way to the machine, in the order the user gave it. A host
// translates its own events (SDL's, a browser's) into HostEvents, queues them, at each
// poll delivers what the program may see now, and applies each one with ApplyHostEvent.
// No SDL.
#include <cstdint>
#include <deque>
#include <functional>

#include "hosts/realtime/view_layout.h"
#include "pc/host_ports.h"
#include "pc/keyboard/keyboard_bios.h"

namespace pc {

struct HostEvent {
  enum class Type : uint8_t {
    Motion,       // the pointer is at (x, y) of the window
    ButtonDown,   // `button` (1 left, 2 right, 4 middle) pressed at (x, y)
    ButtonUp,     // ... released at (x, y)
    Key,          // `key` for the keyboard buffer
    Fullscreen,   // the user asked to switch between window and full screen
    Screenshot,   // the user asked for a picture of the screen
    CloseWindow,  // the window manager asked the window to close
    Wheel,        // the wheel turned `steps` (up: more) with the pointer at (x, y)
    ZoomKey,      // Ctrl + (steps 1), Ctrl - (-1), Ctrl 0 (0): the magnifier's keys
  };
  Type type = Type::Motion;
  int x = 0, y = 0;
  uint16_t button = 0;
  Key key{};
  int steps = 0;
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

// Applies one delivered event: motion and buttons move the pointer to where `toPointer`
// puts it, and a button is pressed or released there; a key goes to the keyboard; a
// request goes to its handler. Which buttons are held is the mouse driver's to know.
void ApplyHostEvent(InputSink& input, const HostEvent& event, const HostEventHandlers& handlers);

}  // namespace pc
