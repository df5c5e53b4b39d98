// The pen as a user draws with it: a dot, a polyline through the polled positions, new
// strokes after a release or a right press, a stroke dragged in from outside, the
// confined pointer, and colour changes between strokes without leaving the tool.
#include <gtest/gtest.h>

#include "tests/paint/tools_support.h"

namespace {

using paint::ToolId;
using namespace paint::testing;

class Freehand : public ToolScenario {
 protected:
  Freehand() {
    OpenBlankEditor();
    ChooseTool(ToolId::Freehand);
    ChooseColor(kColor);
    Capture(before);
  }
  static constexpr uint8_t kColor = 12;
  AreaImage before;
};

TEST_F(Freehand, AClickIsOneDotAndHoldingStillDrawsNothingMore) {
  AreaImage held, after;
  script.MoveTo(300, 200).Press().Wait(400);
  Capture(held);
  script.Release().Wait(100);
  Capture(after);
  Run();
  EXPECT_TRUE(OnlyShapeAdded(before, held, {{300, 200}}, kColor));
  EXPECT_EQ(after, held);
}

// Each position polled is joined to the previous one, however far the pointer jumped.
TEST_F(Freehand, ADragIsAConnectedPolylineThroughThePolledPositions) {
  const Spot p0{200, 100}, p1{320, 100}, p2{320, 180}, p3{240, 260}, p4{100, 120};
  AreaImage after;
  Drag({p0, p1, p2, p3, p4});
  Capture(after);
  Run();
  EXPECT_TRUE(OnlyShapeAdded(
      before, after,
      Union({LinePixels(p0, p1), LinePixels(p1, p2), LinePixels(p2, p3), LinePixels(p3, p4)}),
      kColor));
}

// Released, the pen is up: the next press starts a stroke of its own, not joined to
// the last point of the previous one. The right button lifts the pen too.
TEST_F(Freehand, AReleaseOrTheRightButtonLiftsThePen) {
  const Spot a0{150, 100}, a1{250, 100}, b0{150, 300}, b1{250, 200}, c0{400, 100}, c1{400, 200},
      c2{450, 250};
  AreaImage after;
  Drag({a0, a1});
  script.MoveTo(200, 380).Wait(50);  // moving with no button draws nothing
  Drag({b0, b1});
  script.MoveTo(c0.x, c0.y).Press().Wait(30).MoveTo(c1.x, c1.y).Wait(30);
  script.Press(pc::MouseButton::Right).Wait(30).MoveTo(500, 100).Wait(30);
  script.MoveTo(c2.x, c2.y).Wait(30).Release(pc::MouseButton::Right).Wait(30);
  script.MoveTo(c2.x + 20, c2.y + 20).Wait(30).Release().Wait(100);
  Capture(after);
  Run();
  EXPECT_TRUE(OnlyShapeAdded(before, after,
                             Union({LinePixels(a0, a1), LinePixels(b0, b1), LinePixels(c0, c1),
                                    LinePixels(c2, {c2.x + 20, c2.y + 20})}),
                             kColor));
}

// Pressed on the scroll bar and dragged in: the stroke starts at the first position
// polled inside; nothing is drawn outside the drawing area.
TEST_F(Freehand, AStrokeDraggedInFromOutsideStartsInside) {
  const Spot outside{45, 200}, edge{50, 200}, in0{70, 200}, in1{110, 200}, in2{150, 240};
  std::vector<uint8_t> barBefore, barAfter;
  const auto bar = [](std::vector<uint8_t>& into) {
    return [&into](pc::Machine& m) {
      for (int x = 40; x < 56; ++x) into.push_back(ScreenPixel(m, x, 200));
    };
  };
  script.Check(bar(barBefore));
  AreaImage after;
  Drag({outside, edge, in0, in1, in2});
  Capture(after);
  script.Check(bar(barAfter));
  Run();
  EXPECT_TRUE(
      OnlyShapeAdded(before, after, Union({LinePixels(in0, in1), LinePixels(in1, in2)}), kColor));
  EXPECT_EQ(barAfter, barBefore);
}

// While the button is held inside, the pointer stays in the drawing area; the segment
// follows it to the clamped position; after the release the pointer moves freely.
TEST_F(Freehand, ThePointerIsConfinedWhileDrawing) {
  const Spot start{100, 379}, clamped{56, 423};
  int draggingMinX = -1, draggingMaxY = -1, freedMinX = -1, freedMaxY = -1;
  AreaImage after;
  script.MoveTo(start.x, start.y).Press().Wait(30).MoveTo(10, 470).Wait(30);
  script.Check([&](pc::Machine& m) {
    draggingMinX = m.mouse.X();
    draggingMaxY = m.mouse.Y();
  });
  script.Release().Wait(50).MoveTo(10, 470).Wait(30);
  script.Check([&](pc::Machine& m) {
    freedMinX = m.mouse.X();
    freedMaxY = m.mouse.Y();
  });
  Capture(after);
  Run();
  EXPECT_EQ(draggingMinX, clamped.x);
  EXPECT_EQ(draggingMaxY, clamped.y);
  EXPECT_EQ(freedMinX, 10);
  EXPECT_EQ(freedMaxY, 470);
  EXPECT_TRUE(OnlyShapeAdded(before, after, LinePixels(start, clamped), kColor));
}

// A palette button between strokes changes the next stroke's colour; the pen stays the
// current tool. Another tool's button ends it.
TEST_F(Freehand, AColorChangeBetweenStrokesKeepsThePen) {
  AreaImage after;
  Drag({{100, 100}, {200, 100}});
  ChooseColor(3);
  Drag({{100, 150}, {200, 150}});
  ChooseTool(ToolId::Line);
  Drag({{100, 200}, {150, 250}, {200, 200}});  // a straight line, not the path
  Capture(after);
  bool lineSelected = false;
  script.Check([&](pc::Machine& m) {
    lineSelected = Sunken(m, ToolId::Line) && Raised(m, ToolId::Freehand);
  });
  Run();
  AreaImage expected = before;
  for (const auto& [shape, color] : {std::pair{LinePixels({100, 100}, {200, 100}), kColor},
                                     std::pair{LinePixels({100, 150}, {200, 150}), uint8_t(3)},
                                     std::pair{LinePixels({100, 200}, {200, 200}), uint8_t(3)}}) {
    for (const Pixel& px : shape)
      expected.pixels[size_t((px.second - kAreaTop) * kAreaWidth + px.first - kAreaLeft)] = color;
  }
  EXPECT_TRUE(OnlyShapeAdded(expected, after, {}, 0));
  EXPECT_TRUE(lineSelected);
}

}  // namespace
