#pragma once
// What the drawing-tool scenarios share: the editor opened on a white picture (or on a
// picture that tells where the view is), the buttons worked as a user works them, and
// pixel sets compared against the drawing area before and after.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "graphics/context.h"
#include "graphics/primitives.h"
#include "paint/editor.h"
#include "tests/paint/palvoro_harness.h"

namespace paint::testing {

constexpr int kAreaLeft = 56, kAreaTop = 0, kAreaWidth = 584, kAreaHeight = 424;

using Pixel = std::pair<int, int>;  // screen x, y
using PixelSet = std::set<Pixel>;

// The drawing area as the screen shows it.
struct AreaImage {
  std::vector<uint8_t> pixels;
  uint8_t At(int x, int y) const {
    return pixels[size_t((y - kAreaTop) * kAreaWidth + (x - kAreaLeft))];
  }
  bool operator==(const AreaImage&) const = default;
};

inline AreaImage CaptureArea(pc::Machine& m) {
  AreaImage image;
  image.pixels.reserve(size_t(kAreaWidth * kAreaHeight));
  for (int y = kAreaTop; y < kAreaTop + kAreaHeight; ++y)
    for (int x = kAreaLeft; x < kAreaLeft + kAreaWidth; ++x)
      image.pixels.push_back(m.vga.PixelAt(x, y));
  return image;
}

// Pixel sets of the shapes, written out independently of the primitives: rectangles,
// and lines that are horizontal, vertical or at 45 degrees.
inline PixelSet LinePixels(Spot a, Spot b) {
  const int dx = b.x - a.x, dy = b.y - a.y;
  EXPECT_TRUE(dx == 0 || dy == 0 || std::abs(dx) == std::abs(dy))
      << "not a straight 45-degree line";
  const int n = std::max(std::abs(dx), std::abs(dy));
  PixelSet set;
  for (int i = 0; i <= n; ++i) set.insert({a.x + (n ? dx * i / n : 0), a.y + (n ? dy * i / n : 0)});
  return set;
}

inline PixelSet RectPixels(Spot a, Spot b) {
  PixelSet set;
  for (int y = std::min(a.y, b.y); y <= std::max(a.y, b.y); ++y)
    for (int x = std::min(a.x, b.x); x <= std::max(a.x, b.x); ++x) set.insert({x, y});
  return set;
}

// Whether px lies in the rectangle with corners a and b, edges included.
inline bool InRect(Spot a, Spot b, Pixel px) {
  return std::min(a.x, b.x) <= px.first && px.first <= std::max(a.x, b.x) &&
         std::min(a.y, b.y) <= px.second && px.second <= std::max(a.y, b.y);
}

inline PixelSet OutlinePixels(Spot a, Spot b) {
  PixelSet set;
  for (const PixelSet& side : {LinePixels(a, {b.x, a.y}), LinePixels(a, {a.x, b.y}),
                               LinePixels({a.x, b.y}, b), LinePixels({b.x, a.y}, b)})
    set.insert(side.begin(), side.end());
  return set;
}

inline PixelSet Union(std::initializer_list<PixelSet> sets) {
  PixelSet all;
  for (const PixelSet& s : sets) all.insert(s.begin(), s.end());
  return all;
}

// `after` is `before` with exactly the pixels of `shape` set to `color`.
inline ::testing::AssertionResult OnlyShapeAdded(const AreaImage& before, const AreaImage& after,
                                                 const PixelSet& shape, uint8_t color) {
  if (before.pixels.empty() || after.pixels.empty())
    return ::testing::AssertionFailure() << "a capture did not run";
  std::ostringstream wrong;
  int count = 0;
  for (int y = kAreaTop; y < kAreaTop + kAreaHeight; ++y)
    for (int x = kAreaLeft; x < kAreaLeft + kAreaWidth; ++x) {
      const uint8_t expected = shape.count({x, y}) ? color : before.At(x, y);
      if (after.At(x, y) != expected && count++ < 8)
        wrong << " (" << x << "," << y << ")=" << int(after.At(x, y)) << " not " << int(expected);
    }
  if (count == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << count << " pixels wrong:" << wrong.str();
}

// The pixels in which two captures differ.
inline PixelSet Changed(const AreaImage& before, const AreaImage& after) {
  PixelSet set;
  for (int y = kAreaTop; y < kAreaTop + kAreaHeight; ++y)
    for (int x = kAreaLeft; x < kAreaLeft + kAreaWidth; ++x)
      if (before.At(x, y) != after.At(x, y)) set.insert({x, y});
  return set;
}

// Draws straight onto the screen, as if something had been painted there before.
inline void PaintScreen(pc::Machine& m, Spot a, Spot b, uint8_t color) {
  graphics::Graphics g(m);
  g.shape.boxX1 = int16_t(a.x), g.shape.boxY1 = int16_t(a.y);
  g.shape.boxX2 = int16_t(b.x), g.shape.boxY2 = int16_t(b.y);
  g.shape.fillColor = g.shape.lineColor = g.shape.shadeColor = color;
  graphics::DrawBox(g);
}

// The editor on a white picture, with buttons and strokes as a user works them.
class ToolScenario : public PalvoroScenario {
 protected:
  void OpenBlankEditor() { script.Click(kDrawButton.x, kDrawButton.y).Wait(300); }

  // The view's position, readable on the screen: in the picture, byte column c starts
  // with a pixel of colour c and is followed by one of colour (row / 8), everything else
  // white. Screen pixels (56, 0) and (57, 0) then show viewColumn and viewRow / 8.
  // Escape from the menu opens the editor on the buffers as they are.
  void OpenEditorOnViewPattern() {
    script.Wait(300).Check([](pc::Machine& m) {
      for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
          SetPicturePixel(m, x, y, x % 8 == 0 ? x / 8 % 16 : x % 8 == 1 ? y / 8 % 16 : 15);
    });
    script.Escape().Wait(300);
  }
  struct View {
    int column, row;
    bool operator==(const View&) const = default;
  };
  static View ReadView(pc::Machine& m) {
    return {ScreenPixel(m, kAreaLeft, 0), 8 * ScreenPixel(m, kAreaLeft + 1, 0)};
  }

  void ChooseTool(ToolId tool) {
    script.Click(kToolSpots[int(tool)].x, kToolSpots[int(tool)].y).Wait(100);
  }
  void ChooseColor(int color) {
    script.Click(PaletteButton(color).x, PaletteButton(color).y).Wait(100);
  }
  // A drag through the points: press at the first, a move to each next one 30 ms
  // apart, release 30 ms after the last.
  void Drag(std::initializer_list<Spot> points) {
    bool first = true;
    for (const Spot& p : points) {
      if (first)
        script.MoveTo(p.x, p.y).Press();
      else
        script.Wait(30).MoveTo(p.x, p.y);
      first = false;
    }
    script.Wait(30).Release().Wait(100);
  }
  void Capture(AreaImage& into) {
    script.Check([&into](pc::Machine& m) { into = CaptureArea(m); });
  }
  static bool Sunken(pc::Machine& m, ToolId tool) {
    const auto& r = kToolRects[int(tool)];
    return ScreenPixel(m, r.x1, r.y1) == 0 && ScreenPixel(m, r.x2, r.y2) == 15;
  }
  static bool Raised(pc::Machine& m, ToolId tool) {
    const auto& r = kToolRects[int(tool)];
    return ScreenPixel(m, r.x1, r.y1) == 15 && ScreenPixel(m, r.x2, r.y2) == 0;
  }

  static void SetPicturePixel(pc::Machine& m, int x, int y, int color) {
    for (int plane = 0; plane < 4; ++plane) {
      uint8_t* byte = PictureByte(m, plane, x, y);
      const uint8_t bit = uint8_t(0x80 >> (x % 8));
      *byte = uint8_t((color >> plane) & 1 ? *byte | bit : *byte & ~bit);
    }
  }

 private:
  struct Rect {
    int x1, y1, x2, y2;
  };
  static constexpr Rect kToolRects[] = {
      {2, 398, 37, 433},    {2, 361, 37, 396}, {2, 324, 37, 359},  {2, 287, 37, 322},
      {2, 249, 37, 284},    {42, 2, 54, 13},   {42, 411, 54, 422}, {42, 426, 54, 438},
      {626, 426, 637, 438}, {1, 1, 38, 34}};
};

}  // namespace paint::testing
