/*
 * Does the pacing arithmetic. WallPace keeps one anchor pair of wall and virtual times, which
 * Ahead sets, moves and measures against.
 */
#include "hosts/realtime/host_pacing.h"

#include <algorithm>

namespace pc {

int64_t WallPace::Ahead(uint64_t virtualNow, int64_t wallNow) {
  if (!anchored_) {
    anchored_ = true;
    wallStart_ = wallNow;
    virtualStart_ = virtualNow;
    return 0;
  }
  const int64_t virtualElapsed = int64_t(virtualNow - virtualStart_);
  const int64_t wallElapsed = wallNow - wallStart_;
  // Falling over maximumLag behind shifts the wall anchor so that the lag becomes zero.
  if (wallElapsed - virtualElapsed > maximumLag_) {
    wallStart_ = wallNow - virtualElapsed;
    return 0;
  }
  return virtualElapsed - wallElapsed;
}

uint64_t WallPace::VirtualAt(int64_t wallNow) const {
  return virtualStart_ + uint64_t(std::max<int64_t>(wallNow - wallStart_, 0));
}

int64_t IdleBlockBudget(uint64_t virtualNow, uint64_t nextWake, int64_t cap) {
  if (nextWake <= virtualNow) return 0;
  const uint64_t untilWake = nextWake - virtualNow;
  return untilWake < uint64_t(cap) ? int64_t(untilWake) : cap;
}

}  // namespace pc
