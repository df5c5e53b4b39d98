#include "hosts/realtime/host_events.h"

namespace pc {

void HostEventQueue::Deliver(const std::function<void(const HostEvent&)>& apply) {
  uint16_t pressedNow = 0;
  while (!events_.empty()) {
    const HostEvent event = events_.front();
    if (event.type == HostEvent::Type::ButtonUp && (pressedNow & event.button)) return;
    if (event.type == HostEvent::Type::ButtonDown) pressedNow |= event.button;
    events_.pop_front();
    apply(event);
  }
}

void ApplyHostEvent(InputSink& input, const HostEvent& event, const HostEventHandlers& handlers) {
  auto request = [](const std::function<void()>& handler) {
    if (handler) handler();
  };
  switch (event.type) {
    case HostEvent::Type::Motion:
    case HostEvent::Type::ButtonDown:
    case HostEvent::Type::ButtonUp: {
      const PointerPosition p = handlers.toPointer(event.x, event.y);
      input.MovePointer(p.x, p.y);
      if (event.type == HostEvent::Type::ButtonDown) input.PressButtons(event.button);
      if (event.type == HostEvent::Type::ButtonUp) input.ReleaseButtons(event.button);
      break;
    }
    case HostEvent::Type::Key:
      input.TypeKey(event.key);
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
    case HostEvent::Type::Wheel:
    case HostEvent::Type::ZoomKey:
      // The host's magnifier takes these before they get here; the program has no wheel.
      break;
  }
}

}  // namespace pc
