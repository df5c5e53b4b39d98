/*
 * Feeds queued host input to the machine. Deliver hands events over in batches that let a quick
 * click reach a poll. ApplyHostEvent turns each event into mouse-driver moves and buttons,
 * keyboard-buffer keys or calls to optional host handlers, and the caller keeps the held-button
 * mask between calls.
 */
#include "hosts/realtime/host_events.h"

#include "pc/machine.h"

namespace pc {

void HostEventQueue::Deliver(const std::function<void(const HostEvent&)>& apply) {
  uint16_t pressedNow = 0;
  while (!events_.empty()) {
    const HostEvent event = events_.front();
    // Only presses delivered in this call count, so the release of a button held from an earlier
    // call still passes; a queue of Down(1), Up(1), Down(2) delivers only Down(1).
    if (event.type == HostEvent::Type::ButtonUp && (pressedNow & event.button)) return;
    if (event.type == HostEvent::Type::ButtonDown) pressedNow |= event.button;
    events_.pop_front();
    apply(event);
  }
}

void ApplyHostEvent(Machine& machine, const HostEvent& event, uint16_t& buttons,
                    const HostEventHandlers& handlers) {
  auto request = [](const std::function<void()>& handler) {
    if (handler) handler();
  };
  switch (event.type) {
    case HostEvent::Type::Motion: {
      const PointerPosition p = handlers.toPointer(event.x, event.y);
      machine.mouse.HostMove(p.x, p.y);
      break;
    }
    case HostEvent::Type::ButtonDown:
    case HostEvent::Type::ButtonUp: {
      const PointerPosition p = handlers.toPointer(event.x, event.y);
      machine.mouse.HostMove(p.x, p.y);
      // Buttons are bit flags, so each event touches only its own bit: with 3 held, releasing 2
      // leaves 1.
      buttons = event.type == HostEvent::Type::ButtonDown ? uint16_t(buttons | event.button)
                                                          : uint16_t(buttons & ~event.button);
      machine.mouse.HostButtons(buttons);
      break;
    }
    case HostEvent::Type::Key:
      machine.keyboard.Push(event.key);
      break;
    case HostEvent::Type::Fullscreen:
      request(handlers.fullscreen);
      break;
    case HostEvent::Type::Screenshot:
      request(handlers.screenshot);
      break;
    case HostEvent::Type::CloseWindow:
      request(handlers.close);
      break;
  }
}

}  // namespace pc
