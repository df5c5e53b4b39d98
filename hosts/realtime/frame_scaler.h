#pragma once
// Scales a composed frame into a 32-bit output (a window's surface, a canvas) the way a
// ViewLayout says, one rectangle at a time, so that a host redraws only what changed.
// Integer layouts repeat pixels; sharp ones take the whole multiple first and then
// blend neighbours linearly. No SDL.
#include <cstdint>
#include <vector>

#include "hosts/realtime/view_layout.h"
#include "pc/vga/screen_image.h"

namespace pc {

class FrameScaler {
 public:
  // For frames of frameWidth x frameHeight shown in layout.picture.
  void Configure(const ViewLayout& layout, int frameWidth, int frameHeight);
  bool ConfiguredFor(const ViewLayout& layout, int frameWidth, int frameHeight) const;

  // The output rectangle that frame pixels `frameRect` show in, their blended
  // neighbours included; empty when none.
  Rect OutputRectFor(const Rect& frameRect) const;
  // Redraws `area` of the output (clipped to the picture) from `frame`, which must have
  // the configured size. `output` points at pixel (0, 0), `pitch` pixels per row. The
  // frame's pixel layout is kept: blending works on each byte alike.
  void Draw(const ScreenImage& frame, uint32_t* output, int pitch, Rect area);

 private:
  // One output column or row: the frame pixels it shows and how much of the second
  // (0..256); a == b and weight 0 for a plain copy.
  struct Tap {
    int a = 0, b = 0;
    uint32_t weight = 0;
    bool operator==(const Tap&) const = default;
  };
  static std::vector<Tap> MakeTaps(int outputLength, int frameLength, int wholeScale, bool blend);
  // First and last of taps whose pixels reach frame pixels first..last; false if none.
  static bool Reach(const std::vector<Tap>& taps, int first, int last, int& from, int& to);
  void Widen(const uint32_t* row, int first, int count, uint32_t* line) const;

  ViewLayout layout_;
  int frameWidth_ = 0, frameHeight_ = 0;
  std::vector<Tap> columns_, rows_;
  bool identityColumns_ = false;
  std::vector<uint32_t> upper_, lower_;  // frame rows widened to the output, reused
};

}  // namespace pc
