#pragma once
// The host's input on its way to the machine, in the order the user gave it. A host
// translates its own events (SDL's, a browser's) into HostEvents, queues them, and at
// each poll delivers what the program may see now. No SDL.
#include <cstdint>
#include <deque>
#include <functional>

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

}  // namespace pc
