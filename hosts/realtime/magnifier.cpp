#include "hosts/realtime/magnifier.h"

#include <algorithm>
#include <iterator>

namespace pc {

namespace {

constexpr int kLevelCount = int(std::size(kZoomLevels));

int64_t FloorDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

int64_t CeilDiv(int64_t a, int64_t b) {
  return -FloorDiv(-a, b);
}

// One axis of a zoom about a point: the origin at level `to` that keeps the enlarged
// position `origin + at` of level `from` on the same screen pixel. Zooming in, the part of
// that pixel under the pointer becomes several units: the one taken lies as far across
// them as the pointer lies across the view, so that at the view's first and last unit the
// screen's edges stay at the view's edges.
int64_t OriginAbout(int64_t origin, int64_t at, int64_t extent, int from, int to) {
  const int64_t enlarged = origin + at;
  const int64_t pixel = FloorDiv(enlarged, from);
  const int64_t within = enlarged - pixel * from;  // 0 .. from-1
  const int64_t first = within * to / from;
  const int64_t last = CeilDiv((within + 1) * to, from) - 1;
  const int64_t taken = first + (last - first) * at / (extent - 1);
  return pixel * to + taken - at;
}

}  // namespace

int Magnifier::Extent(int axis) const {
  return (axis == 0 ? kPictureWidth : kPictureHeight) * (Level() - 1);
}

bool Magnifier::MoveTo(int64_t x, int64_t y) {
  const int nx = int(std::clamp<int64_t>(x, 0, Extent(0)));
  const int ny = int(std::clamp<int64_t>(y, 0, Extent(1)));
  const bool moved = nx != x_ || ny != y_;
  x_ = nx;
  y_ = ny;
  return moved;
}

bool Magnifier::Step(int steps, PointerPosition at) {
  const int index = std::clamp(index_ + steps, 0, kLevelCount - 1);
  return SetLevel(kZoomLevels[index], at);
}

bool Magnifier::SetLevel(int level, PointerPosition at) {
  const int* found = std::find(std::begin(kZoomLevels), std::end(kZoomLevels), level);
  if (found == std::end(kZoomLevels)) return false;
  const int index = int(found - std::begin(kZoomLevels));
  if (index == index_) return false;
  // A point off the picture (a key pressed with the pointer over the border) zooms about
  // the nearest point on it.
  const int ax = std::clamp(at.x, 0, kPictureWidth - 1);
  const int ay = std::clamp(at.y, 0, kPictureHeight - 1);
  const int from = Level();
  const int64_t x = OriginAbout(x_, ax, kPictureWidth, from, level);
  const int64_t y = OriginAbout(y_, ay, kPictureHeight, from, level);
  index_ = index;
  // A pan or a follow under way goes on from the new view.
  panning_ = false;
  following_ = false;
  MoveTo(x, y);
  return true;
}

PointerPosition Magnifier::ToScreen(PointerPosition at) const {
  const int z = Level();
  return PointerPosition{int(FloorDiv(int64_t(x_) + at.x, z)),
                         int(FloorDiv(int64_t(y_) + at.y, z))};
}

Rect Magnifier::VisibleScreen() const {
  const int z = Level();
  const int left = x_ / z, top = y_ / z;
  const int right = int(CeilDiv(int64_t(x_) + kPictureWidth, z));
  const int bottom = int(CeilDiv(int64_t(y_) + kPictureHeight, z));
  return Rect{left, top, right - left, bottom - top};
}

void Magnifier::BeginPan(PointerPosition at) {
  panning_ = true;
  panFrom_ = at;
  panX_ = x_;
  panY_ = y_;
}

bool Magnifier::PanTo(PointerPosition at) {
  if (!panning_) return false;
  return MoveTo(int64_t(panX_) - (at.x - panFrom_.x), int64_t(panY_) - (at.y - panFrom_.y));
}

int Magnifier::FollowDirection(int at, int extent) {
  if (at < kEdgeBand) return -1;
  if (at >= extent - kEdgeBand) return 1;
  return 0;
}

bool Magnifier::WouldFollow(PointerPosition at) const {
  if (!Zoomed()) return false;
  const int dx = FollowDirection(at.x, kPictureWidth);
  const int dy = FollowDirection(at.y, kPictureHeight);
  return (dx < 0 && x_ > 0) || (dx > 0 && x_ < Extent(0)) || (dy < 0 && y_ > 0) ||
         (dy > 0 && y_ < Extent(1));
}

bool Magnifier::Follow(PointerPosition at, int64_t now) {
  if (!WouldFollow(at)) {
    following_ = false;
    return false;
  }
  if (!following_) {
    following_ = true;
    followTime_ = now;
    followCarry_ = 0;
    return false;
  }
  const int64_t elapsed = std::clamp<int64_t>(now - followTime_, 0, kLongestFollowStep);
  followTime_ = now;
  const int64_t travel = elapsed * kFollowUnitsPerSecond + followCarry_;
  const int64_t units = travel / 1'000'000'000;
  followCarry_ = travel % 1'000'000'000;
  if (units == 0) return false;
  const int dx = FollowDirection(at.x, kPictureWidth);
  const int dy = FollowDirection(at.y, kPictureHeight);
  return MoveTo(x_ + dx * units, y_ + dy * units);
}

std::string ViewTitle(const std::string& programName, int level) {
  if (level <= 1) return programName;
  return programName + " \u2014 " + std::to_string(level) + "\u00d7";
}

}  // namespace pc
