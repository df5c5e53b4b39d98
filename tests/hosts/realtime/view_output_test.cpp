// The frame drawn through the magnifier into an output: what is drawn again after a
// change equals a whole new drawing, the overview stays on top of what is drawn under it,
// and only shows while zoomed, out of the pointer's way.
#include "hosts/realtime/view_output.h"

#include <gtest/gtest.h>

#include <random>

namespace pc {
namespace {

constexpr uint32_t kOpaque = 0xFF000000u;

ScreenImage Pattern() {
  ScreenImage frame{640, 480, std::vector<uint32_t>(640 * 480)};
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      frame.pixels[size_t(y) * 640 + size_t(x)] = kOpaque | uint32_t(y << 10 | x);
  return frame;
}

struct Output {
  ViewLayout layout;
  std::vector<uint32_t> pixels;
  explicit Output(const ViewLayout& l)
      : layout(l), pixels(size_t(l.outputWidth) * size_t(l.outputHeight), 0) {}
};

std::vector<uint32_t> DrawnWhole(const ViewLayout& layout, const Magnifier& view,
                                 const ScreenImage& frame, int pointerX, int pointerY) {
  Output out(layout);
  ViewOutput fresh;
  fresh.SetLayout(layout);
  fresh.SetView(view.View(), view.VisibleScreen());
  fresh.NotePointer(pointerX, pointerY);
  fresh.Draw(frame, {}, out.pixels.data(), layout.outputWidth, kOpaque, true);
  return out.pixels;
}

TEST(ViewOutput, WhatIsDrawnAfterAChangeEqualsAWholeDrawing) {
  for (const ViewLayout& layout :
       {LayoutView(1280, 960, ScalerChoice::Auto), LayoutView(1366, 768, ScalerChoice::Auto)}) {
    Magnifier view;
    view.SetLevel(3, {400, 300});
    ScreenImage frame = Pattern();
    Output out(layout);
    ViewOutput output;
    output.SetLayout(layout);
    output.SetView(view.View(), view.VisibleScreen());
    EXPECT_TRUE(output.NeedsWhole());
    output.Draw(frame, {}, out.pixels.data(), layout.outputWidth, kOpaque, false);
    EXPECT_FALSE(output.NeedsWhole());
    ASSERT_FALSE(output.OverviewPlace().Empty());
    std::mt19937 random(22);
    for (int round = 0; round < 20; ++round) {
      // A small change somewhere the view shows, under the overview or not, or off it.
      const Rect r{int(random() % 620), int(random() % 460), 1 + int(random() % 20),
                   1 + int(random() % 20)};
      for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
          frame.pixels[size_t(y) * 640 + size_t(x)] ^= 0x00A5A5A5u;
      const std::vector<Rect>& drawn =
          output.Draw(frame, {r}, out.pixels.data(), layout.outputWidth, kOpaque, false);
      ASSERT_EQ(out.pixels, DrawnWhole(layout, view, frame, -1, -1)) << "round " << round;
      for (const Rect& d : drawn) EXPECT_LT(d.w, layout.picture.w / 2) << "round " << round;
    }
  }
}

TEST(ViewOutput, TheOverviewOnlyWhileZoomedAndOutOfThePointersWay) {
  const ViewLayout layout = LayoutView(640, 480, ScalerChoice::Integer);
  const ScreenImage frame = Pattern();
  ViewOutput output;
  output.SetLayout(layout);
  Output out(layout);
  output.Draw(frame, {}, out.pixels.data(), 640, kOpaque, true);
  EXPECT_TRUE(output.OverviewPlace().Empty());
  EXPECT_EQ(out.pixels[size_t(470) * 640 + 630], frame.pixels[size_t(470) * 640 + 630]);
  output.NotePointer(100, 100);  // no overview to move at 1x
  EXPECT_FALSE(output.NeedsWhole());

  Magnifier view;
  view.SetLevel(2, {0, 0});
  output.SetView(view.View(), view.VisibleScreen());
  output.Draw(frame, {}, out.pixels.data(), 640, kOpaque, false);
  const Rect right = output.OverviewPlace();
  EXPECT_EQ(right, (Rect{502, 374, 128, 96}));
  EXPECT_EQ(out.pixels[size_t(right.y) * 640 + size_t(right.x)], kOpaque);  // its frame
  // The pointer goes over it: it moves to the left corner, and all is drawn again.
  output.NotePointer(560, 420);
  EXPECT_TRUE(output.NeedsWhole());
  EXPECT_EQ(output.OverviewPlace().x, 10);
  output.Draw(frame, {}, out.pixels.data(), 640, kOpaque, false);
  EXPECT_EQ(out.pixels, DrawnWhole(layout, view, frame, 560, 420));
  // Back to 1x: the screen, no overview.
  view.SetLevel(1, {0, 0});
  output.SetView(view.View(), view.VisibleScreen());
  output.Draw(frame, {}, out.pixels.data(), 640, kOpaque, false);
  EXPECT_TRUE(output.OverviewPlace().Empty());
  for (size_t i = 0; i < out.pixels.size(); ++i) ASSERT_EQ(out.pixels[i], frame.pixels[i]) << i;
}

}  // namespace
}  // namespace pc
