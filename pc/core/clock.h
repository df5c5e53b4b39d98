#pragma once
// The virtual clock. Every video-memory access and every BIOS, DOS and mouse call
// charges a fixed cost (see costs.h), so that the programs' polling loops run at the
// pace of a period PC whatever the host's speed. Time is kept in nanoseconds.
#include <cstdint>

namespace pc {

class Clock {
 public:
  uint64_t Now() const { return now_; }
  void Charge(uint64_t nanoseconds) { now_ += nanoseconds; }
  // Hosts move the clock forward while the program waits for input.
  void AdvanceTo(uint64_t t) {
    if (t > now_) now_ = t;
  }

 private:
  uint64_t now_ = 0;
};

constexpr uint64_t Microseconds(uint64_t us) {
  return us * 1000;
}
constexpr uint64_t Milliseconds(uint64_t ms) {
  return ms * 1000000;
}

}  // namespace pc
