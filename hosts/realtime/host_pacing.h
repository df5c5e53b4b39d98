#pragma once
// The timing rules of a host that shows the machine in real time, apart from any window
// system: frames on a fixed schedule, the virtual clock kept level with the wall clock,
// and when a program that only polls may block. Times are nanoseconds; wall times come
// from a steady clock, virtual times from pc::Clock. No SDL.
#include <cstdint>

namespace pc {

// The rules' figures, the same for every such host.
namespace pacing {
constexpr int64_t kMillisecond = 1'000'000;
// Frames at most 60 a second, on a fixed schedule.
constexpr int64_t kFrameInterval = 1'000'000'000 / 60;
// Input is gathered at most this often; a poll loop calls Sync far more often.
constexpr int64_t kPumpInterval = kMillisecond;
// Pacing waits once the virtual clock is this far ahead of the wall clock, so that a
// polling program wakes a few hundred times a second at most, not on every poll.
constexpr int64_t kMinimumSleep = 4 * kMillisecond;
// A program that fell this far behind the wall clock (a stall, a suspended process) is
// not made to race to catch up.
constexpr int64_t kMaximumLag = 250 * kMillisecond;
// A program that has only polled for this much virtual time, with nothing to show, is
// idle: the host then blocks on host events, at most kIdleBlock at a time.
constexpr uint64_t kIdleAfter = 50 * kMillisecond;
constexpr int64_t kIdleBlock = 250 * kMillisecond;
}  // namespace pacing

// Frames at a steady rate: each falls due one interval after the previous one was due,
// not after it was shown, so neither the time a present takes nor a pacing sleep
// stretches the rhythm. After a pause in the changes (or a stall) the schedule starts
// afresh from the frame shown, instead of hurrying to catch up.
class FrameSchedule {
 public:
  explicit FrameSchedule(int64_t interval) : interval_(interval) {}
  bool Due(int64_t now) const { return now >= next_; }
  int64_t Next() const { return next_; }
  // A frame was shown at `now` (it was due).
  void Shown(int64_t now) {
    next_ += interval_;
    if (next_ <= now) next_ = now + interval_;
  }

 private:
  int64_t interval_;
  int64_t next_ = 0;
};

// Keeps the virtual clock level with the wall clock at the period pace.
class WallPace {
 public:
  // maximumLag: a program that fell this far behind (a stall, a suspended process) is not
  // made to race to catch up: the pace starts afresh.
  explicit WallPace(int64_t maximumLag) : maximumLag_(maximumLag) {}
  // How far the program's virtual time runs ahead of the wall clock; it should wait that
  // long. The first call (and the first after Restart) only sets the pair of times.
  int64_t Ahead(uint64_t virtualNow, int64_t wallNow);
  // The virtual time that matches wall time `wallNow`.
  uint64_t VirtualAt(int64_t wallNow) const;
  // Starts afresh at the next call of Ahead (after time that was not the program's).
  void Restart() { anchored_ = false; }
  bool Anchored() const { return anchored_; }

 private:
  int64_t maximumLag_;
  bool anchored_ = false;
  int64_t wallStart_ = 0;
  uint64_t virtualStart_ = 0;
};

// Whether the program only polls: nothing happened that it could see or show (a change
// of the screen or the pointer, input) for a stretch of virtual time.
class IdleWatch {
 public:
  explicit IdleWatch(uint64_t quiet) : quiet_(quiet) {}
  void Activity(uint64_t virtualNow) { lastActivity_ = virtualNow; }
  bool Idle(uint64_t virtualNow) const { return virtualNow >= lastActivity_ + quiet_; }

 private:
  uint64_t quiet_;
  uint64_t lastActivity_ = 0;
};

// How long an idle program may block: at most `cap`, and no later than `nextWake` (the
// clock's next moment the program can watch; Clock::kNever for none). 0: do not block.
int64_t IdleBlockBudget(uint64_t virtualNow, uint64_t nextWake, int64_t cap);

}  // namespace pc
