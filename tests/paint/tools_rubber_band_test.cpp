// Line, FilledBox and Box as a user draws with them: clicks, drags in every direction,
// the XOR rubber band in the middle of a drag and what it leaves behind, the release
// position, the right button, the confined pointer, and the raster operation that the
// rest of the editor finds afterwards.
#include <gtest/gtest.h>

#include "tests/paint/tools_support.h"

namespace {

using paint::ToolId;
using namespace paint::testing;

struct Member {
  ToolId tool;
  const char* name;
  PixelSet (*shape)(Spot a, Spot p);  // the final shape's pixels from a to p
};

void PrintTo(const Member& member, std::ostream* os) {
  *os << member.name;
}

const Member kMembers[] = {
    {ToolId::Line, "Line", &LinePixels},
    {ToolId::FilledBox, "FilledBox", &RectPixels},
    {ToolId::Box, "Box", &OutlinePixels},
};

constexpr uint8_t kColor = 4;

class RubberBand : public ToolScenario, public ::testing::WithParamInterface<Member> {
 protected:
  RubberBand() {
    OpenBlankEditor();
    ChooseTool(GetParam().tool);
    ChooseColor(kColor);
  }
  PixelSet Shape(Spot a, Spot p) const { return GetParam().shape(a, p); }
};

INSTANTIATE_TEST_SUITE_P(Tools, RubberBand, ::testing::ValuesIn(kMembers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(RubberBand, AClickWithoutMovementLeavesOnePixel) {
  AreaImage before, after;
  Capture(before);
  script.Click(300, 200).Wait(100);
  Capture(after);
  script.Wait(200).MoveTo(300, 200).Wait(200);  // back over the spot, no button
  AreaImage later;
  Capture(later);
  Run();
  EXPECT_TRUE(OnlyShapeAdded(before, after, {{300, 200}}, kColor));
  EXPECT_EQ(later, after);
}

// Each pair is dragged both ways, with an Undo after each stroke to clear the window.
TEST_P(RubberBand, BothDirectionsGiveTheSamePixels) {
  struct Pair {
    Spot a, p;
    bool straight;  // horizontal, vertical or 45 degrees: the line's pixels are known
  } const pairs[] = {
      {{200, 100}, {300, 200}, true},   // down right / up left
      {{300, 100}, {200, 200}, true},   // down left / up right
      {{150, 150}, {350, 150}, true},   // right / left
      {{250, 50}, {250, 300}, true},    // down / up
      {{100, 120}, {400, 220}, false},  // shallow
      {{420, 60}, {380, 380}, false},   // steep
  };
  AreaImage blank;
  Capture(blank);
  std::vector<AreaImage> forward(std::size(pairs)), backward(std::size(pairs));
  for (size_t i = 0; i < std::size(pairs); ++i) {
    const Pair& c = pairs[i];
    const Spot mid{(c.a.x + c.p.x) / 2 + 7, (c.a.y + c.p.y) / 2 - 5};
    Drag({c.a, mid, c.p});
    Capture(forward[i]);
    ChooseTool(ToolId::Undo);
    Drag({c.p, mid, c.a});
    Capture(backward[i]);
    ChooseTool(ToolId::Undo);
  }
  AreaImage end;
  Capture(end);
  Run();
  for (size_t i = 0; i < std::size(pairs); ++i) {
    const Pair& c = pairs[i];
    SCOPED_TRACE(::testing::Message()
                 << "(" << c.a.x << "," << c.a.y << ")-(" << c.p.x << "," << c.p.y << ")");
    EXPECT_EQ(forward[i], backward[i]);
    if (c.straight || GetParam().tool != ToolId::Line) {
      EXPECT_TRUE(OnlyShapeAdded(blank, forward[i], Shape(c.a, c.p), kColor));
    } else {
      // A sloped line: one pixel per column or row, both ends included, nothing outside
      // the rectangle of its end points.
      const PixelSet changed = Changed(blank, forward[i]);
      EXPECT_EQ(changed.size(),
                size_t(std::max(std::abs(c.p.x - c.a.x), std::abs(c.p.y - c.a.y)) + 1));
      EXPECT_TRUE(changed.count({c.a.x, c.a.y}) && changed.count({c.p.x, c.p.y}));
      for (const Pixel& px : changed) EXPECT_TRUE(InRect(c.a, c.p, px));
    }
  }
  EXPECT_EQ(end, blank);
}

// The window holds white and a patch of colour 9, so XOR shows as 0 and 6. In the
// middle of the drag only the current rubber band differs from the screen before it;
// after the release only the final shape does.
TEST_P(RubberBand, TheRubberBandIsXorFifteenAndLeavesNoTrace) {
  const Spot a{200, 100}, m{280, 180}, p{320, 220};
  script.Check([](pc::Machine& mm) { PaintScreen(mm, {150, 120}, {260, 260}, 9); });
  AreaImage before, middle, after;
  Capture(before);
  script.MoveTo(a.x, a.y).Press().Wait(30).MoveTo(230, 130).Wait(30).MoveTo(m.x, m.y).Wait(30);
  Capture(middle);
  script.Wait(30).MoveTo(p.x, p.y).Wait(30).Release().Wait(100);
  Capture(after);
  Run();

  ASSERT_FALSE(middle.pixels.empty());
  const PixelSet changed = Changed(before, middle);
  for (const Pixel& px : changed)
    EXPECT_EQ(middle.At(px.first, px.second), before.At(px.first, px.second) ^ 15)
        << px.first << "," << px.second;
  switch (GetParam().tool) {
    case ToolId::Line:
      EXPECT_EQ(changed, LinePixels(a, m));
      break;
    case ToolId::Box: {
      // Each corner is covered by two lines and stays as it was.
      PixelSet edges = OutlinePixels(a, m);
      for (const Pixel& corner : {Pixel{a.x, a.y}, {m.x, a.y}, {a.x, m.y}, {m.x, m.y}})
        edges.erase(corner);
      EXPECT_EQ(changed, edges);
      break;
    }
    default: {
      // Rows and columns that the box fill and its edges both cover show unchanged; the
      // inside is flipped, and nothing of the earlier rubber band at (230, 130) is left.
      for (const Pixel& px : changed) EXPECT_TRUE(InRect(a, m, px)) << px.first << "," << px.second;
      EXPECT_TRUE(changed.count({240, 140}) && changed.count({270, 170}));
      EXPECT_GT(changed.size(), size_t(79 * 79 / 2));
    }
  }
  EXPECT_TRUE(OnlyShapeAdded(before, after, Shape(a, p), kColor));
}

// The move and the release arrive in the same poll: the rubber band was last drawn at
// the earlier position, the shape ends at the position read with the release, and the
// last rubber band (reaching beyond the shape) is gone.
TEST_P(RubberBand, TheShapeEndsWhereTheReleaseWasSeen) {
  const Spot a{200, 100}, m{340, 140}, p{300, 200};
  AreaImage before, middle, after;
  Capture(before);
  script.MoveTo(a.x, a.y).Press().Wait(30).MoveTo(m.x, m.y).Wait(30);
  Capture(middle);
  script.MoveTo(p.x, p.y).Release().Wait(100);
  Capture(after);
  Run();
  // Before the release the rubber band reached m and no further.
  const PixelSet band = Changed(before, middle);
  EXPECT_FALSE(band.empty());
  for (const Pixel& px : band) EXPECT_TRUE(InRect(a, m, px)) << px.first << "," << px.second;
  EXPECT_TRUE(OnlyShapeAdded(before, after, Shape(a, p), kColor));
}

// The right button joining the left ends the stroke as a release does; moving on with
// both held and letting go of both draws nothing more.
TEST_P(RubberBand, TheRightButtonEndsTheStroke) {
  const Spot a{200, 100}, p{300, 200}, q{400, 300};
  AreaImage before, after;
  Capture(before);
  script.MoveTo(a.x, a.y).Press().Wait(30).MoveTo(p.x, p.y).Wait(30);
  script.Press(pc::MouseButton::Right).Wait(50).MoveTo(q.x, q.y).Wait(50);
  script.Release(pc::MouseButton::Right).Release().Wait(100);
  Capture(after);
  Run();
  EXPECT_TRUE(OnlyShapeAdded(before, after, Shape(a, p), kColor));
}

// While dragging, the pointer cannot leave the drawing area; afterwards it can.
TEST_P(RubberBand, ThePointerIsConfinedWhileDragging) {
  const Spot a{300, 200}, corner{56, 423};
  struct Range {
    int minX, maxX, minY, maxY, x, y;
    bool operator==(const Range&) const = default;
  };
  const auto range = [](pc::Machine& m) {
    return Range{m.mouse.MinX(), m.mouse.MaxX(), m.mouse.MinY(),
                 m.mouse.MaxY(), m.mouse.X(),    m.mouse.Y()};
  };
  Range dragging{}, released{};
  AreaImage before, after;
  Capture(before);
  script.MoveTo(a.x, a.y).Press().Wait(30).MoveTo(10, 470).Wait(30);
  script.Check([&](pc::Machine& m) { dragging = range(m); });
  script.Release().Wait(100).MoveTo(10, 470).Wait(30);
  script.Check([&](pc::Machine& m) { released = range(m); });
  Capture(after);
  Run();
  EXPECT_EQ(dragging, (Range{56, 639, 0, 423, 56, 423}));
  EXPECT_EQ(released, (Range{0, 639, 0, 479, 10, 470}));
  if (GetParam().tool == ToolId::Line) {
    const PixelSet changed = Changed(before, after);
    EXPECT_TRUE(changed.count({a.x, a.y}) && changed.count({corner.x, corner.y}));
    for (const Pixel& px : changed) EXPECT_TRUE(InRect(a, corner, px));
  } else {
    EXPECT_TRUE(OnlyShapeAdded(before, after, Shape(a, corner), kColor));
  }
}

// After a stroke the tool frames and the colour icons are drawn replacing, not by XOR:
// a new colour shows as itself, and the old tool's raised frame is exact.
TEST_P(RubberBand, AfterAStrokeTheEditorDrawsReplacing) {
  const ToolId other = GetParam().tool == ToolId::Box ? ToolId::Line : ToolId::Box;
  Drag({{200, 100}, {250, 130}, {300, 200}});
  ChooseColor(2);
  uint8_t icon = 99;
  script.Check([&](pc::Machine& m) { icon = ScreenPixel(m, 20, 380); });  // filled-square icon
  Drag({{350, 100}, {400, 160}});
  ChooseTool(other);
  bool frames = false;
  uint8_t stroke = 99;
  script.Check([&](pc::Machine& m) {
    frames = Raised(m, GetParam().tool) && Sunken(m, other);
    stroke = ScreenPixel(m, 350, 100);
  });
  Run();
  EXPECT_EQ(icon, 2);
  EXPECT_TRUE(frames);
  EXPECT_EQ(stroke, 2);
}

}  // namespace
