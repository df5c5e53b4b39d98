/*
 * Queued host events are handed out in order, holding back a release whose press went out in the
 * same call, so each click spans two polls.
 */
#include "pc/hosts/host_events.h"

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

}  // namespace pc
