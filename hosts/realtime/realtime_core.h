#pragma once
// The real-time policy, written once for every host that shows the machine to a person:
// at each input poll it delivers the platform's input, presents a frame when one is due
// (60 a second at most, only what changed), keeps the virtual clock level with the wall
// clock, and blocks while the program only polls. The platform (realtime_platform.h)
// supplies the wall clock, the events, the wait and the display; the machine is reached
// through its ports only.
#include <cstdint>
#include <optional>

#include "hosts/realtime/host_events.h"
#include "hosts/realtime/host_pacing.h"
#include "hosts/realtime/realtime_platform.h"
#include "hosts/realtime/shown_frame.h"
#include "hosts/realtime/view_input.h"
#include "pc/host_ports.h"

namespace pc {

struct RealtimeSettings {
  // Sleep while the virtual clock is ahead of the wall clock (--speed period); without,
  // a busy program never waits (--speed max) and only an idle one blocks.
  bool paced = true;
  // How often a busy program gives the platform's event loop a turn (a browser page);
  // 0: never.
  int64_t yieldInterval = 0;
};

class RealtimeCore {
 public:
  RealtimeCore(RealtimePlatform& platform, RealtimeSettings settings);

  // A fresh start on a machine: no input queued, nothing shown, pacing anew.
  void Attach(const HostPorts& ports);
  bool Attached() const { return ports_.has_value(); }
  const HostPorts& Ports() const { return *ports_; }

  // An input poll: delivers due input, presents a frame when one is due, paces.
  void Sync();
  // Presents what changed now, whatever the frame beat (the program's last screen).
  void PresentNow();
  // Time that was not the program's (a dialog of the host's own): pacing starts afresh.
  void RestartPacing() { pace_.Restart(); }
  // Whether input is queued that the program has not been given yet.
  bool InputQueued() const { return !queue_.Empty(); }

 private:
  void Pump(int64_t now);
  // After the view changed: the platform shows the new part, and the program's pointer
  // goes to the screen pixel now under the host's pointer.
  void ShowView();
  void MaybePresent(int64_t now, bool force);
  void Pace();
  void WaitUntil(int64_t until);
  void BlockWhileIdle();

  RealtimePlatform& platform_;
  RealtimeSettings settings_;
  std::optional<HostPorts> ports_;
  HostEventHandlers handlers_;

  ShownFrame screen_;
  bool frameOwed_ = false;
  HostEventQueue queue_;
  ViewInput view_;  // the magnifier: the wheel, Ctrl +/-/0, the middle button
  uint64_t viewShown_ = 0;
  int64_t lastPump_ = 0;
  int64_t lastYield_ = 0;

  FrameSchedule schedule_{pacing::kFrameInterval};
  WallPace pace_{pacing::kMaximumLag};
  IdleWatch idle_{pacing::kIdleAfter};
};

}  // namespace pc
