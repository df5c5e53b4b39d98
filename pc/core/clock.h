#pragma once
// The virtual clock. Every video-memory access and every BIOS, DOS and mouse call
// charges a fixed cost (see costs.h), so that the programs' polling loops run at the
// pace of a period PC whatever the host's speed. Time is kept in nanoseconds.
#include <cstdint>
#include <limits>

namespace pc {

class Clock {
 public:
  static constexpr uint64_t kNever = std::numeric_limits<uint64_t>::max();

  uint64_t Now() const { return now_; }
  void Charge(uint64_t nanoseconds) { now_ += nanoseconds; }
  // Hosts move the clock forward while the program waits for input: a program that only
  // polls would have seen the same time pass, poll by poll. Never backwards.
  void AdvanceTo(uint64_t t) {
    if (t > now_) now_ = t;
  }

  // Whatever offers the program something it can watch change by itself (a tick count,
  // a timer) says here when that happens next; a host that blocks while the program
  // only polls wakes by then. The earliest request counts until the clock passes it.
  void WakeBy(uint64_t t) {
    if (t < wake_ || wake_ <= now_) wake_ = t;
  }
  // The next such moment still ahead, or kNever.
  uint64_t NextWake() const { return wake_ > now_ ? wake_ : kNever; }

 private:
  uint64_t now_ = 0;
  uint64_t wake_ = kNever;
};

constexpr uint64_t Microseconds(uint64_t us) {
  return us * 1000;
}
constexpr uint64_t Milliseconds(uint64_t ms) {
  return ms * 1000000;
}

}  // namespace pc
