#include "hosts/realtime/overview.h"

#include <algorithm>

namespace pc {

namespace {

// The overview is a fifth of the picture's width, never smaller than this, and sits this
// far (a sixty-fourth of the width, at least 4 pixels) from the picture's edges.
constexpr int kShare = 5;
constexpr int kSmallestWidth = 64;
constexpr int kMarginShare = 64;
constexpr int kSmallestMargin = 4;

constexpr uint32_t kWhite = 0xFFFFFFFFu;

}  // namespace

Rect Overview::Place(const ViewLayout& layout, int pointerX, int pointerY) {
  const Rect& p = layout.picture;
  const int w = std::min(std::max(p.w / kShare, kSmallestWidth), p.w);
  const int h = std::min(w * kPictureHeight / kPictureWidth, p.h);
  const int margin = std::max(p.w / kMarginShare, kSmallestMargin);
  const Rect right{p.x + p.w - w - margin, p.y + p.h - h - margin, w, h};
  const bool pointerOver = pointerX >= right.x - margin && pointerX < right.x + w + margin &&
                           pointerY >= right.y - margin && pointerY < right.y + h + margin;
  if (!pointerOver) return right;
  return Rect{p.x + margin, right.y, w, h};
}

// Overview pixel (x, y): a black frame round it all, the view's rectangle as a white line
// with black on its outside, and the nearest frame pixel everywhere else.
uint32_t Overview::PixelAt(const ScreenImage& frame, int x, int y) const {
  if (x == 0 || y == 0 || x == width_ - 1 || y == height_ - 1) return opaque_;
  const Rect& b = box_;
  const bool insideOuter = x >= b.x - 1 && x <= b.x + b.w && y >= b.y - 1 && y <= b.y + b.h;
  const bool insideInner = x > b.x && x < b.x + b.w - 1 && y > b.y && y < b.y + b.h - 1;
  if (insideOuter && !insideInner) {
    const bool onLine = x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h;
    return onLine ? kWhite : opaque_;
  }
  const int fx = int(int64_t(x) * frame.width / width_);
  const int fy = int(int64_t(y) * frame.height / height_);
  return frame.pixels[size_t(fy) * size_t(frame.width) + size_t(fx)];
}

void Overview::Redraw(const ScreenImage& frame, int left, int top, int right, int bottom) {
  for (int y = top; y < bottom; ++y) {
    uint32_t* row = pixels_.data() + size_t(y) * size_t(width_);
    for (int x = left; x < right; ++x) row[x] = PixelAt(frame, x, y);
  }
}

Rect Overview::Update(const ScreenImage& frame, const std::vector<Rect>& changed, bool whole,
                      const Rect& size, const Rect& visible, uint32_t opaque) {
  if (size.w < 3 || size.h < 3 || frame.width <= 0 || frame.height <= 0) {
    width_ = height_ = 0;
    pixels_.clear();
    return {};
  }
  whole = whole || size.w != width_ || size.h != height_ || !(visible == visible_) ||
          frame.width != frameWidth_ || frame.height != frameHeight_ || opaque != opaque_;
  if (whole) {
    width_ = size.w;
    height_ = size.h;
    frameWidth_ = frame.width;
    frameHeight_ = frame.height;
    visible_ = visible;
    opaque_ = opaque;
    pixels_.assign(size_t(width_) * size_t(height_), opaque);
    // The view in overview pixels, rounded outwards, kept inside the frame round it all.
    const int x0 = std::clamp(int(int64_t(visible.x) * width_ / kPictureWidth), 1, width_ - 2);
    const int y0 = std::clamp(int(int64_t(visible.y) * height_ / kPictureHeight), 1, height_ - 2);
    const int x1 = std::clamp(
        int((int64_t(visible.x + visible.w) * width_ + kPictureWidth - 1) / kPictureWidth), x0 + 1,
        width_ - 1);
    const int y1 = std::clamp(
        int((int64_t(visible.y + visible.h) * height_ + kPictureHeight - 1) / kPictureHeight),
        y0 + 1, height_ - 1);
    box_ = Rect{x0, y0, x1 - x0, y1 - y0};
    Redraw(frame, 0, 0, width_, height_);
    return Rect{0, 0, width_, height_};
  }
  // Only the overview pixels whose frame pixel lies in a changed rectangle.
  int left = width_, top = height_, right = 0, bottom = 0;
  for (const Rect& r : changed) {
    if (r.Empty()) continue;
    // Overview column x samples frame column x * frameWidth / width: the first column at
    // or after r.x, up to the first one past its end.
    auto first = [](int at, int length, int frameLength) {
      return int((int64_t(at) * length + frameLength - 1) / frameLength);
    };
    const int x0 = std::max(first(r.x, width_, frame.width), 0);
    const int x1 = std::min(first(r.x + r.w, width_, frame.width), width_);
    const int y0 = std::max(first(r.y, height_, frame.height), 0);
    const int y1 = std::min(first(r.y + r.h, height_, frame.height), height_);
    if (x0 >= x1 || y0 >= y1) continue;
    Redraw(frame, x0, y0, x1, y1);
    left = std::min(left, x0);
    top = std::min(top, y0);
    right = std::max(right, x1);
    bottom = std::max(bottom, y1);
  }
  if (left >= right) return {};
  return Rect{left, top, right - left, bottom - top};
}

}  // namespace pc
