// The frame drawn through the magnifier into an output: what is drawn again after a
// change equals a whole new drawing, the overview stays on top of what is drawn under it,
// and only shows while zoomed, out of the pointer's way; zoomed, the arrow keeps its own
// size, points into the screen pixel under it, and moving it redraws little.
#include "hosts/realtime/view_output.h"

#include <gtest/gtest.h>

#include <random>

#include "hosts/realtime/pointer_image.h"
#include "pc/machine.h"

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

// A screen without the arrow: the picture with and without it the same.
struct Screen {
  ScreenImage shown, bare;
  std::vector<Rect> changes;
  ShownPicture Picture() const { return ShownPicture{&shown, &bare, &changes, false, 0, 0, {}}; }
};

std::vector<uint32_t> DrawnWhole(const ViewLayout& layout, const Magnifier& view,
                                 const ShownPicture& screen, int pointerX, int pointerY) {
  Output out(layout);
  ViewOutput fresh;
  fresh.SetLayout(layout);
  fresh.SetView(view.View(), view.VisibleScreen());
  fresh.NotePointer(pointerX, pointerY);
  fresh.Draw(screen, {}, out.pixels.data(), layout.outputWidth, kOpaque, true);
  return out.pixels;
}

TEST(ViewOutput, WhatIsDrawnAfterAChangeEqualsAWholeDrawing) {
  for (const ViewLayout& layout :
       {LayoutView(1280, 960, ScalerChoice::Auto), LayoutView(1366, 768, ScalerChoice::Auto)}) {
    Magnifier view;
    view.SetLevel(3, {400, 300});
    Screen screen{Pattern(), Pattern(), {}};
    ScreenImage& frame = screen.bare;
    Output out(layout);
    ViewOutput output;
    output.SetLayout(layout);
    output.SetView(view.View(), view.VisibleScreen());
    EXPECT_TRUE(output.NeedsWhole());
    output.Draw(screen.Picture(), {}, out.pixels.data(), layout.outputWidth, kOpaque, false);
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
      screen.shown = frame;
      screen.changes = {r};
      const std::vector<Rect>& drawn =
          output.Draw(screen.Picture(), {}, out.pixels.data(), layout.outputWidth, kOpaque, false);
      ASSERT_EQ(out.pixels, DrawnWhole(layout, view, screen.Picture(), -1, -1))
          << "round " << round;
      for (const Rect& d : drawn) EXPECT_LT(d.w, layout.picture.w / 2) << "round " << round;
    }
  }
}

TEST(ViewOutput, TheOverviewOnlyWhileZoomedAndOutOfThePointersWay) {
  const ViewLayout layout = LayoutView(640, 480, ScalerChoice::Integer);
  const Screen screen{Pattern(), Pattern(), {}};
  const ScreenImage& frame = screen.bare;
  ViewOutput output;
  output.SetLayout(layout);
  Output out(layout);
  output.Draw(screen.Picture(), {}, out.pixels.data(), 640, kOpaque, true);
  EXPECT_TRUE(output.OverviewPlace().Empty());
  EXPECT_EQ(out.pixels[size_t(470) * 640 + 630], frame.pixels[size_t(470) * 640 + 630]);
  output.NotePointer(100, 100);  // no overview to move at 1x
  EXPECT_FALSE(output.NeedsWhole());

  Magnifier view;
  view.SetLevel(2, {0, 0});
  output.SetView(view.View(), view.VisibleScreen());
  output.Draw(screen.Picture(), {}, out.pixels.data(), 640, kOpaque, false);
  const Rect right = output.OverviewPlace();
  EXPECT_EQ(right, (Rect{502, 374, 128, 96}));
  EXPECT_EQ(out.pixels[size_t(right.y) * 640 + size_t(right.x)], kOpaque);  // its frame
  // The pointer goes over it: it moves to the left corner, and all is drawn again.
  output.NotePointer(560, 420);
  EXPECT_TRUE(output.NeedsWhole());
  EXPECT_EQ(output.OverviewPlace().x, 10);
  output.Draw(screen.Picture(), {}, out.pixels.data(), 640, kOpaque, false);
  EXPECT_EQ(out.pixels, DrawnWhole(layout, view, screen.Picture(), 560, 420));
  // Back to 1x: the screen, no overview.
  view.SetLevel(1, {0, 0});
  output.SetView(view.View(), view.VisibleScreen());
  output.Draw(screen.Picture(), {}, out.pixels.data(), 640, kOpaque, false);
  EXPECT_TRUE(output.OverviewPlace().Empty());
  for (size_t i = 0; i < out.pixels.size(); ++i) ASSERT_EQ(out.pixels[i], frame.pixels[i]) << i;
}

// The arrow over a frame at driver position (x, y), as ShownFrame draws it.
struct Pointed {
  Machine machine;
  ScreenImage shown, bare = Pattern();
  std::vector<Rect> changes;
  Rect rect;
  int x = 0, y = 0;
  Pointed() { machine.video.SetMode(kMode12h); }
  void MoveTo(int px, int py) {
    x = px;
    y = py;
    shown = bare;
    DrawPointer(machine.vga, x, y, shown);
    rect = PointerBounds(x, y, 640, 480);
  }
  ShownPicture Picture() const { return ShownPicture{&shown, &bare, &changes, true, x, y, rect}; }
};

// The output pixels that differ between two drawings, as their bounding rectangle.
Rect Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int width) {
  int left = width, top = 1 << 30, right = -1, bottom = -1;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] == b[i]) continue;
    const int x = int(i % size_t(width)), y = int(i / size_t(width));
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  return right < 0 ? Rect{} : Rect{left, top, right - left + 1, bottom - top + 1};
}

TEST(ViewOutput, ZoomedTheArrowKeepsItsSizeAndPointsIntoItsPixel) {
  const ViewLayout layout = LayoutView(1280, 960, ScalerChoice::Auto);  // 2 output pixels a pixel
  Magnifier view;
  view.SetLevel(4, {300, 200});
  // Where the 8 x 8 output block of screen pixel (300, 200) starts, as the pointer finds it.
  auto screenAt = [&](int x, int y) {
    return view.ToScreen(WindowToPointer(layout, 1280, 960, x, y));
  };
  int blockX = 0, blockY = 0;
  while (screenAt(blockX, 400).x < 300) ++blockX;
  while (screenAt(600, blockY).y < 200) ++blockY;
  ASSERT_EQ(screenAt(blockX + 7, blockY + 7), (PointerPosition{300, 200}));
  Pointed screen;
  screen.MoveTo(300, 200);
  ViewOutput output;
  output.SetLayout(layout);
  output.SetView(view.View(), view.VisibleScreen());
  Output out(layout);
  output.Draw(screen.Picture(), {}, out.pixels.data(), 1280, kOpaque, true);
  // Against the same view without the arrow: the arrow covers its own rectangle at 2
  // output pixels a pixel (not 8), starting in the middle of the block.
  Pointed none;
  const std::vector<uint32_t> bare = DrawnWhole(
      layout, view, ShownPicture{&none.bare, &none.bare, &none.changes, false, 0, 0, {}}, -1, -1);
  const Rect arrow = Differing(out.pixels, bare, 1280);
  EXPECT_EQ(arrow.x, blockX + 3);
  EXPECT_EQ(arrow.y, blockY + 3);
  EXPECT_LE(arrow.w, screen.rect.w * 2);
  EXPECT_LE(arrow.h, screen.rect.h * 2);
  EXPECT_GE(arrow.h, screen.rect.h * 2 - 2);

  // Moved one screen pixel right and down: only the old and the new arrow are drawn, and
  // the output is what a whole drawing gives.
  screen.MoveTo(301, 201);
  const std::vector<Rect>& drawn =
      output.Draw(screen.Picture(), {}, out.pixels.data(), 1280, kOpaque, false);
  int area = 0;
  for (const Rect& d : drawn) area += d.w * d.h;
  EXPECT_LE(area, 2 * screen.rect.w * 2 * screen.rect.h * 2);
  ViewOutput fresh;
  fresh.SetLayout(layout);
  fresh.SetView(view.View(), view.VisibleScreen());
  Output whole(layout);
  fresh.Draw(screen.Picture(), {}, whole.pixels.data(), 1280, kOpaque, true);
  EXPECT_EQ(out.pixels, whole.pixels);
  EXPECT_EQ(Differing(out.pixels, bare, 1280).x, blockX + 8 + 3);

  // Not moved and nothing changed: nothing to draw.
  EXPECT_TRUE(output.Draw(screen.Picture(), {}, out.pixels.data(), 1280, kOpaque, false).empty());
  // Hidden: the picture without it, as drawn whole.
  ShownPicture gone = screen.Picture();
  gone.pointerShown = false;
  gone.shown = &screen.bare;
  output.Draw(gone, {}, out.pixels.data(), 1280, kOpaque, false);
  EXPECT_EQ(out.pixels, bare);
}

}  // namespace
}  // namespace pc
