#include "hosts/realtime/realtime_core.h"

#include <algorithm>

namespace pc {

using namespace pacing;

RealtimeCore::RealtimeCore(RealtimePlatform& platform, RealtimeSettings settings)
    : platform_(platform), settings_(settings) {
  handlers_.toPointer = [this](int x, int y) { return view_.ToScreen(platform_.ToPointer(x, y)); };
  handlers_.fullscreen = [this] { platform_.ToggleFullscreen(); };
  handlers_.screenshot = [this] {
    platform_.SaveScreenshot(ComposeFrame(ports_->display.Adapter()));
  };
  handlers_.close = [this] { platform_.CloseRequested(); };
}

void RealtimeCore::Attach(const HostPorts& ports) {
  ports_.emplace(ports);
  screen_ = ShownFrame{};
  frameOwed_ = false;
  queue_ = HostEventQueue{};
  lastPump_ = lastYield_ = 0;
  schedule_ = FrameSchedule{kFrameInterval};
  pace_ = WallPace{kMaximumLag};
  idle_ = IdleWatch{kIdleAfter};
}

void RealtimeCore::Sync() {
  const int64_t now = platform_.Now();
  // A drawing tool held at the view's edge: the view moves on, and the pointer with it.
  if (view_.Follow(now)) ShowView();
  if (!queue_.Empty() || now - lastPump_ >= kPumpInterval) Pump(now);
  MaybePresent(now, false);
  Pace();
}

void RealtimeCore::PresentNow() {
  MaybePresent(platform_.Now(), true);
}

// --- input -------------------------------------------------------------------------------

void RealtimeCore::Pump(int64_t now) {
  lastPump_ = now;
  platform_.Poll(queue_);
  if (queue_.Empty()) return;
  queue_.Deliver([this](const HostEvent& event) {
    idle_.Activity(ports_->clock.Now());
    if (!view_.Take(event, platform_.ToPointer(event.x, event.y)))
      ApplyHostEvent(ports_->input, event, handlers_);
  });
  ShowView();
}

void RealtimeCore::ShowView() {
  if (view_.Changes() == viewShown_) return;
  viewShown_ = view_.Changes();
  platform_.ShowView(view_.View());
  if (view_.PointerKnown()) {
    HostEvent motion;
    motion.type = HostEvent::Type::Motion;
    motion.x = view_.PointerX();
    motion.y = view_.PointerY();
    queue_.Push(motion);
  }
}

// --- frames ------------------------------------------------------------------------------

void RealtimeCore::MaybePresent(int64_t now, bool force) {
  const bool whole = platform_.NeedsWholeFrame();
  if (whole || screen_.Changed(ports_->display)) frameOwed_ = true;
  if (!frameOwed_ || (!force && !schedule_.Due(now))) return;
  const std::vector<Rect>& changed = screen_.Update(ports_->display, platform_.Pixels(), whole);
  platform_.Present(screen_, changed);
  schedule_.Shown(now);
  frameOwed_ = false;
  idle_.Activity(ports_->clock.Now());
}

// --- pacing ------------------------------------------------------------------------------

void RealtimeCore::Pace() {
  Clock& clock = ports_->clock;
  if (settings_.paced) {
    const int64_t now = platform_.Now();
    const int64_t ahead = pace_.Ahead(clock.Now(), now);
    if (ahead >= kMinimumSleep && queue_.Empty()) {
      // Never past the frame that is owed.
      WaitUntil(frameOwed_ ? std::min(now + ahead, schedule_.Next()) : now + ahead);
    } else if (settings_.yieldInterval > 0 && now - lastYield_ >= settings_.yieldInterval) {
      platform_.Yield(queue_);
      lastYield_ = platform_.Now();
    }
  }
  if (idle_.Idle(clock.Now()) && !frameOwed_ && queue_.Empty() && !view_.Following())
    BlockWhileIdle();
}

// Waits for platform events until `until` (wall time): input ends the wait at once.
void RealtimeCore::WaitUntil(int64_t until) {
  const int64_t wait = until - platform_.Now();
  if (wait <= 0) return;
  if (platform_.Wait(wait, queue_)) lastPump_ = 0;  // gather the rest at once
  lastYield_ = platform_.Now();
}

// The program only polls: wait for platform events, at most until the clock's next moment
// the program can watch, then move the virtual clock on by the time that passed, as
// polling would have.
void RealtimeCore::BlockWhileIdle() {
  Clock& clock = ports_->clock;
  const uint64_t virtualBefore = clock.Now();
  const int64_t budget = IdleBlockBudget(virtualBefore, clock.NextWake(), kIdleBlock);
  if (budget < kMillisecond) return;
  platform_.Resting();
  const int64_t before = platform_.Now();
  platform_.Wait(budget, queue_);
  const int64_t after = platform_.Now();
  lastYield_ = after;
  if (settings_.paced && pace_.Anchored()) {
    clock.AdvanceTo(pace_.VirtualAt(after));
  } else {
    clock.AdvanceTo(virtualBefore + uint64_t(after - before));
  }
  lastPump_ = 0;  // gather what woke us at once
}

}  // namespace pc
