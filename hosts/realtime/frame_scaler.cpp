/*
 * Maps an emulated frame onto a ViewLayout's picture rectangle. Configure precomputes one Tap per
 * output column and per output row: two source indices and the weight of the second out of 256.
 * The taps do nearest sampling, or for the Sharp scaler blended sampling of the frame enlarged
 * wholeScale times. Draw widens frame rows through the column taps and mixes them through the row
 * taps. OutputRectFor uses the same taps to find the output pixels a changed frame rectangle
 * touches. Draw ignores frames whose size differs from the configured one.
 */
#include "hosts/realtime/frame_scaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pc {

namespace {

// p and q mixed per byte, q weighing w / 256.
inline uint32_t Blend(uint32_t p, uint32_t q, uint32_t w) {
  // Red and blue share one multiply and alpha and green another. Each channel times at most 256
  // stays under 16 bits, so neither spills into its neighbour. A weight of 0 returns p.
  const uint32_t v = 256 - w;
  const uint32_t rb = (((p & 0x00FF00FFu) * v + (q & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
  const uint32_t ag = (((p >> 8) & 0x00FF00FFu) * v + ((q >> 8) & 0x00FF00FFu) * w) & 0xFF00FF00u;
  return rb | ag;
}

}  // namespace

std::vector<FrameScaler::Tap> FrameScaler::MakeTaps(int outputLength, int frameLength,
                                                    int wholeScale, bool blend) {
  std::vector<Tap> taps(size_t(std::max(outputLength, 0)));
  if (frameLength <= 0) return taps;
  if (!blend) {
    for (int i = 0; i < outputLength; ++i) {
      // Nearest sampling, computed in 64 bits: a 640-wide frame on 1280 output columns gives
      // column 3 frame pixel 1.
      const int a = int(int64_t(i) * frameLength / outputLength);
      taps[size_t(i)] = Tap{a, a, 0};
    }
    return taps;
  }
  // The frame enlarged wholeScale times, then sampled at each output pixel's centre.
  const int k = std::max(wholeScale, 1);
  const int64_t enlarged = int64_t(frameLength) * k;
  for (int i = 0; i < outputLength; ++i) {
    // Example: a 320 frame, wholeScale 2 and output 1000 give enlarged = 640. For i = 500, u =
    // 319.82, so the enlarged indices are 319 and 320, the frame indices 159 and 160, and the
    // weight lround(0.82 * 256) = 210. Inside one enlarged pixel both indices divide to the same
    // frame pixel, so only boundaries blend.
    const double u = (i + 0.5) * double(enlarged) / outputLength - 0.5;
    const double floorU = std::floor(u);
    const int64_t i0 = std::clamp<int64_t>(int64_t(floorU), 0, enlarged - 1);
    const int64_t i1 = std::clamp<int64_t>(int64_t(floorU) + 1, 0, enlarged - 1);
    Tap tap{int(i0 / k), int(i1 / k), uint32_t(std::lround((u - floorU) * 256))};
    if (tap.a == tap.b || tap.weight == 0) tap = Tap{tap.a, tap.a, 0};
    // A weight that rounds up to 256 means b alone.
    if (tap.weight >= 256) tap = Tap{tap.b, tap.b, 0};
    taps[size_t(i)] = tap;
  }
  return taps;
}

void FrameScaler::Configure(const ViewLayout& layout, int frameWidth, int frameHeight) {
  layout_ = layout;
  frameWidth_ = frameWidth;
  frameHeight_ = frameHeight;
  const bool blend = layout.scaler == Scaler::Sharp;
  columns_ = MakeTaps(layout.picture.w, frameWidth, layout.wholeScale, blend);
  rows_ = MakeTaps(layout.picture.h, frameHeight, layout.wholeScale, blend);
  // Only an unblended picture exactly as wide as the frame lets Widen copy rows straight.
  identityColumns_ = layout.picture.w == frameWidth && !blend;
}

bool FrameScaler::ConfiguredFor(const ViewLayout& layout, int frameWidth, int frameHeight) const {
  // Compares everything Configure used, plus the output size.
  return frameWidth == frameWidth_ && frameHeight == frameHeight_ &&
         layout.picture == layout_.picture && layout.scaler == layout_.scaler &&
         layout.wholeScale == layout_.wholeScale && layout.outputWidth == layout_.outputWidth &&
         layout.outputHeight == layout_.outputHeight;
}

bool FrameScaler::Reach(const std::vector<Tap>& taps, int first, int last, int& from, int& to) {
  from = -1;
  for (int i = 0; i < int(taps.size()); ++i) {
    const Tap& t = taps[size_t(i)];
    // A tap reaches [first, last] when either source index lies inside or the pair straddles it.
    // from and to record the first and last output index that reaches, and the result is false
    // when none does.
    const bool reaches = (t.a >= first && t.a <= last) || (t.b >= first && t.b <= last) ||
                         (t.a < first && t.b > last);
    if (!reaches) continue;
    if (from < 0) from = i;
    to = i;
  }
  return from >= 0;
}

Rect FrameScaler::OutputRectFor(const Rect& frameRect) const {
  if (frameRect.Empty()) return {};
  int x0, x1, y0, y1;
  if (!Reach(columns_, frameRect.x, frameRect.x + frameRect.w - 1, x0, x1) ||
      !Reach(rows_, frameRect.y, frameRect.y + frameRect.h - 1, y0, y1)) {
    return {};
  }
  // Output coordinates, shifted by the picture's origin.
  return Rect{layout_.picture.x + x0, layout_.picture.y + y0, x1 - x0 + 1, y1 - y0 + 1};
}

// One frame row across the output columns [first, first + count) of the picture.
void FrameScaler::Widen(const uint32_t* row, int first, int count, uint32_t* line) const {
  // first is relative to the picture, so with identity columns output column first is frame column
  // first.
  if (identityColumns_) {
    std::memcpy(line, row + first, size_t(count) * sizeof(uint32_t));
    return;
  }
  const Tap* columns = columns_.data() + first;
  for (int x = 0; x < count; ++x) {
    const Tap& c = columns[x];
    line[x] = c.weight ? Blend(row[c.a], row[c.b], c.weight) : row[c.a];
  }
}

void FrameScaler::Draw(const ScreenImage& frame, uint32_t* output, int pitch, Rect area) {
  if (frame.width != frameWidth_ || frame.height != frameHeight_) return;
  const Rect& p = layout_.picture;
  const int left = std::max(area.x, p.x), top = std::max(area.y, p.y);
  const int right = std::min(area.x + area.w, p.x + p.w);
  const int bottom = std::min(area.y + area.h, p.y + p.h);
  // The requested area is clipped to the picture; nothing is drawn when nothing is left.
  if (left >= right || top >= bottom) return;
  const int count = right - left, first = left - p.x;
  // Each frame row is widened once, however many output rows show it.
  upper_.resize(size_t(count));
  lower_.resize(size_t(count));
  // The cache indices start afresh on each call, so widened rows from an earlier frame are never
  // reused.
  int upperRow = -1, lowerRow = -1;
  auto widened = [&](int row, std::vector<uint32_t>& line, int& cached) {
    if (cached != row) {
      Widen(frame.pixels.data() + size_t(row) * size_t(frameWidth_), first, count, line.data());
      cached = row;
    }
    return line.data();
  };
  const Tap* previous = nullptr;
  for (int y = top; y < bottom; ++y) {
    const Tap& row = rows_[size_t(y - p.y)];
    uint32_t* out = output + size_t(y) * size_t(pitch) + size_t(left);
    // Rows enlarged from the same frame rows are the same: copy the one just drawn.
    if (previous && *previous == row) {
      std::memcpy(out, out - pitch, size_t(count) * sizeof(uint32_t));
      continue;
    }
    previous = &row;
    const uint32_t* a = widened(row.a, upper_, upperRow);
    // A weight of 0 needs only row a.
    if (!row.weight) {
      std::memcpy(out, a, size_t(count) * sizeof(uint32_t));
      continue;
    }
    const uint32_t* b = widened(row.b, lower_, lowerRow);
    for (int x = 0; x < count; ++x) out[x] = Blend(a[x], b[x], row.weight);
  }
}

}  // namespace pc
