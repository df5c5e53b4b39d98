// The overview of a zoomed view: where it goes on the output, what it shows (the screen,
// the view's rectangle, a frame round it), and that redrawing only what changed gives the
// same pixels as drawing it all again.
#include "hosts/realtime/overview.h"

#include <gtest/gtest.h>

#include <random>

#include "hosts/realtime/magnifier.h"

namespace pc {
namespace {

constexpr uint32_t kOpaque = 0xFF000000u;  // alpha in the top byte, as the window has it
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// A frame whose every pixel says where it is, so a wrong sample shows.
ScreenImage NumberedFrame(int width, int height) {
  ScreenImage frame{width, height, std::vector<uint32_t>(size_t(width) * size_t(height))};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      frame.pixels[size_t(y) * size_t(width) + size_t(x)] = kOpaque | uint32_t(y << 10 | x);
  return frame;
}

TEST(OverviewPlace, BottomRightUnlessThePointerIsOverIt) {
  const ViewLayout twice = LayoutView(1280, 960, ScalerChoice::Auto);
  const Rect right = Overview::Place(twice, 0, 0);
  EXPECT_EQ(right, (Rect{1280 - 256 - 20, 960 - 192 - 20, 256, 192}));
  EXPECT_EQ(Overview::Place(twice, 1100, 850), (Rect{20, 960 - 192 - 20, 256, 192}));
  // Just off it (past its margin): it stays.
  EXPECT_EQ(Overview::Place(twice, right.x - 21, 850), right);
  // A letterboxed picture: inside the picture, not in the borders; never below 64 wide.
  const ViewLayout small = LayoutView(800, 480, ScalerChoice::Integer);
  EXPECT_EQ(Overview::Place(small, 0, 0), (Rect{80 + 640 - 128 - 10, 480 - 96 - 10, 128, 96}));
  const ViewLayout tiny = LayoutView(200, 150, ScalerChoice::Auto);
  EXPECT_EQ(Overview::Place(tiny, 0, 0).w, 64);
}

TEST(OverviewDraw, TheScreenTheViewAndAFrame) {
  const ScreenImage frame = NumberedFrame(640, 480);
  Magnifier view;
  view.SetLevel(4, {0, 0});  // screen 0..159 x 0..119: the overview's top left quarter
  Overview overview;
  const Rect size{0, 0, 128, 96};
  EXPECT_EQ(overview.Update(frame, {}, true, size, view.VisibleScreen(), kOpaque),
            (Rect{0, 0, 128, 96}));
  ASSERT_EQ(overview.Width(), 128);
  ASSERT_EQ(overview.Height(), 96);
  auto at = [&](int x, int y) { return overview.Pixels()[size_t(y) * 128 + size_t(x)]; };
  // A black frame all round.
  for (int x = 0; x < 128; ++x) {
    EXPECT_EQ(at(x, 0), kOpaque);
    EXPECT_EQ(at(x, 95), kOpaque);
  }
  // The view's rectangle: 160 x 120 screen pixels are 32 x 24 overview pixels, kept inside
  // the frame; a white line with black outside it.
  EXPECT_EQ(at(1, 1), kWhite);
  EXPECT_EQ(at(31, 10), kWhite);
  EXPECT_EQ(at(10, 23), kWhite);
  EXPECT_EQ(at(32, 10), kOpaque);
  EXPECT_EQ(at(10, 24), kOpaque);
  // Elsewhere the nearest screen pixel: overview pixel (x, y) shows screen (5x, 5y).
  EXPECT_EQ(at(10, 10), kOpaque | (50u << 10 | 50u));
  EXPECT_EQ(at(100, 70), kOpaque | (350u << 10 | 500u));
  EXPECT_EQ(at(33, 25), kOpaque | (125u << 10 | 165u));
}

TEST(OverviewDraw, RedrawingWhatChangedGivesTheSamePixelsAsDrawingItAll) {
  ScreenImage frame = NumberedFrame(640, 480);
  Magnifier view;
  view.SetLevel(3, {200, 300});
  const Rect size{0, 0, 150, 112};
  Overview kept;
  kept.Update(frame, {}, true, size, view.VisibleScreen(), kOpaque);
  std::mt19937 random(22);
  for (int round = 0; round < 50; ++round) {
    // A small rectangle of the frame changes, as under a pointer or a brush.
    const Rect r{int(random() % 630), int(random() % 470), 1 + int(random() % 10),
                 1 + int(random() % 10)};
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) frame.pixels[size_t(y) * 640 + size_t(x)] ^= 0x5A5A5Au;
    const Rect redrawn = kept.Update(frame, {r}, false, size, view.VisibleScreen(), kOpaque);
    // About a fifth of it each way, no more.
    EXPECT_LE(redrawn.w, r.w * 150 / 640 + 1) << "round " << round;
    EXPECT_LE(redrawn.h, r.h * 112 / 480 + 1) << "round " << round;
    Overview fresh;
    fresh.Update(frame, {}, true, size, view.VisibleScreen(), kOpaque);
    ASSERT_EQ(kept.Pixels(), fresh.Pixels()) << "round " << round;
  }
}

TEST(OverviewDraw, AMovedViewOrANewSizeDrawsItAllAgain) {
  const ScreenImage frame = NumberedFrame(640, 480);
  Magnifier view;
  view.SetLevel(2, {320, 240});
  Overview overview;
  overview.Update(frame, {}, true, {0, 0, 128, 96}, view.VisibleScreen(), kOpaque);
  EXPECT_EQ(overview.Update(frame, {}, false, {0, 0, 128, 96}, view.VisibleScreen(), kOpaque),
            Rect{});
  view.BeginPan({0, 0});
  view.PanTo({40, 0});
  EXPECT_EQ(overview.Update(frame, {}, false, {0, 0, 128, 96}, view.VisibleScreen(), kOpaque),
            (Rect{0, 0, 128, 96}));
  EXPECT_EQ(overview.Update(frame, {}, false, {0, 0, 256, 192}, view.VisibleScreen(), kOpaque),
            (Rect{0, 0, 256, 192}));
  // Another frame size (a mode change): sampled from the new frame.
  const ScreenImage text = NumberedFrame(640, 400);
  EXPECT_EQ(overview.Update(text, {}, false, {0, 0, 256, 192}, view.VisibleScreen(), kOpaque),
            (Rect{0, 0, 256, 192}));
  EXPECT_EQ(overview.Pixels()[size_t(100) * 256 + 200], text.pixels[size_t(208) * 640 + 500]);
}

}  // namespace
}  // namespace pc
