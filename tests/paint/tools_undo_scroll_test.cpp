// Undo and the scroll arrows as a user works them: what Undo takes back, scrolling as a
// checkpoint, one step per short click, a held arrow running to its limit, arrows at
// their limits, and the drawing tool that is selected again afterwards.
#include <gtest/gtest.h>

#include "tests/paint/tools_support.h"

namespace {

using paint::ToolId;
using namespace paint::testing;

constexpr uint8_t kColor = 4;

class UndoScroll : public ToolScenario {
 protected:
  void Hold(ToolId tool, uint64_t ms) {
    const Spot at = kToolSpots[int(tool)];
    script.MoveTo(at.x, at.y).Press().Wait(ms).Release().Wait(400);
  }
  void Record(View& into) {
    script.Check([&into](pc::Machine& m) { into = ReadView(m); });
  }
  void RecordSelection(bool& into, ToolId selected, ToolId raised) {
    script.Check([&into, selected, raised](pc::Machine& m) {
      into = Sunken(m, selected) && Raised(m, raised);
    });
  }
};

TEST_F(UndoScroll, UndoTakesBackOnlyWhatWasDrawnSinceTheToolWasChosen) {
  OpenBlankEditor();
  ChooseColor(kColor);
  AreaImage blank, afterFirstUndo, withBoth, afterUndo, afterSecondUndo, end;
  bool boxSelected = false;
  Capture(blank);
  Drag({{100, 50}, {200, 50}});  // Line, chosen before the picture was cleared
  ChooseTool(ToolId::Undo);
  Capture(afterFirstUndo);
  Drag({{100, 100}, {200, 100}});
  ChooseTool(ToolId::Box);  // the checkpoint
  Drag({{150, 150}, {250, 250}});
  Capture(withBoth);
  ChooseTool(ToolId::Undo);
  Capture(afterUndo);
  RecordSelection(boxSelected, ToolId::Box, ToolId::Undo);
  ChooseTool(ToolId::Undo);  // Undo takes no checkpoint: the same picture again
  Capture(afterSecondUndo);
  Drag({{300, 300}, {350, 350}});  // Box is the tool again
  Capture(end);
  Run();
  const PixelSet line = LinePixels({100, 100}, {200, 100});
  EXPECT_EQ(afterFirstUndo, blank);
  EXPECT_TRUE(OnlyShapeAdded(blank, withBoth, Union({line, OutlinePixels({150, 150}, {250, 250})}),
                             kColor));
  EXPECT_TRUE(OnlyShapeAdded(blank, afterUndo, line, kColor));
  EXPECT_TRUE(boxSelected);
  EXPECT_EQ(afterSecondUndo, afterUndo);
  EXPECT_TRUE(OnlyShapeAdded(afterUndo, end, OutlinePixels({300, 300}, {350, 350}), kColor));
}

// Scrolling stores the window first: Undo after a scroll keeps what was drawn before it.
TEST_F(UndoScroll, ScrollingIsACheckpoint) {
  OpenBlankEditor();
  ChooseColor(kColor);
  AreaImage blank, afterUndo;
  uint8_t stored = 0;
  bool lineSelected = false;
  Capture(blank);
  Drag({{100, 200}, {300, 200}});
  Hold(ToolId::ScrollDown, 100);
  RecordSelection(lineSelected, ToolId::Line, ToolId::ScrollDown);
  Drag({{100, 300}, {300, 300}});
  ChooseTool(ToolId::Undo);
  Capture(afterUndo);
  script.Check([&](pc::Machine& m) { stored = PicturePixel(m, 200 - kAreaLeft, 200); });
  Run();
  EXPECT_TRUE(lineSelected);
  EXPECT_EQ(stored, kColor);
  // Eight rows further down the picture, the first line shows eight rows higher.
  EXPECT_TRUE(OnlyShapeAdded(blank, afterUndo, LinePixels({100, 192}, {300, 192}), kColor));
}

// A press of about a tenth of a second moves one step in each direction, and the
// drawing tool in use is selected again after each.
TEST_F(UndoScroll, AShortPressMovesOneStep) {
  OpenEditorOnViewPattern();
  ChooseTool(ToolId::FilledBox);
  struct Case {
    ToolId arrow;
    View after;
  } const cases[] = {
      {ToolId::ScrollDown, {0, 8}},   {ToolId::ScrollRight, {1, 8}}, {ToolId::ScrollDown, {1, 16}},
      {ToolId::ScrollRight, {2, 16}}, {ToolId::ScrollUp, {2, 8}},    {ToolId::ScrollLeft, {1, 8}},
  };
  std::vector<View> views(std::size(cases));
  std::vector<char> selected(std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    Hold(cases[i].arrow, 100);
    Record(views[i]);
    script.Check([&selected, i, arrow = cases[i].arrow](pc::Machine& m) {
      selected[i] = Sunken(m, ToolId::FilledBox) && Raised(m, arrow);
    });
  }
  AreaImage before, after;
  Capture(before);
  Drag({{300, 300}, {340, 330}});
  Capture(after);
  Run();
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(views[i], cases[i].after) << "press " << i;
    EXPECT_TRUE(selected[i]) << "press " << i;
  }
  EXPECT_TRUE(OnlyShapeAdded(before, after, RectPixels({300, 300}, {340, 330}), 0));
}

// Held, ScrollDown from row 0 shows every row offset 8, 16, ... 56 in turn and stops
// there; the window then shows the picture's bottom rows exactly.
TEST_F(UndoScroll, HoldingScrollDownRunsThroughEveryStepToTheLimit) {
  OpenEditorOnViewPattern();
  const Spot arrow = kToolSpots[int(ToolId::ScrollDown)];
  std::vector<View> seen;
  script.MoveTo(arrow.x, arrow.y).Press();
  for (int i = 0; i < 200; ++i) {
    script.Wait(10).Check([&seen](pc::Machine& m) {
      const View v = ReadView(m);
      if (seen.empty() || !(seen.back() == v)) seen.push_back(v);
    });
  }
  script.Release().Wait(300);
  bool windowMatches = false, selected = false;
  script.Check([&](pc::Machine& m) {
    windowMatches = true;
    for (int y = 0; y < kAreaHeight; ++y)
      for (int x = kAreaLeft; x < kAreaLeft + kAreaWidth; ++x)
        if (ScreenPixel(m, x, y) != PicturePixel(m, x - kAreaLeft, y + 56)) windowMatches = false;
    selected = Sunken(m, ToolId::Line) && Raised(m, ToolId::ScrollDown);
  });
  Run();
  const std::vector<View> expected = {{0, 0},  {0, 8},  {0, 16}, {0, 24},
                                      {0, 32}, {0, 40}, {0, 48}, {0, 56}};
  EXPECT_EQ(seen, expected);
  EXPECT_TRUE(windowMatches);
  EXPECT_TRUE(selected);
}

// An arrow at its limit changes nothing and stores nothing. A mark painted on the
// screen just after the editor's own checkpoint (the press of an arrow is a change of
// tool) reaches the picture only if the arrow stores again; the arrow that can move
// shows that it does.
TEST_F(UndoScroll, ArrowsAtTheirLimitsChangeAndStoreNothing) {
  struct Case {
    const char* name;
    ToolId first;  // held first to reach the limit, or the arrow itself when not needed
    ToolId arrow;
    View from, to;
  } const cases[] = {
      {"up at row 0", ToolId::Line, ToolId::ScrollUp, {0, 0}, {0, 0}},
      {"left at column 0", ToolId::Line, ToolId::ScrollLeft, {0, 0}, {0, 0}},
      {"down at row 56", ToolId::ScrollDown, ToolId::ScrollDown, {0, 56}, {0, 56}},
      {"right at column 7", ToolId::ScrollRight, ToolId::ScrollRight, {7, 0}, {7, 0}},
      {"down at row 0", ToolId::Line, ToolId::ScrollDown, {0, 0}, {0, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    script = pc::ScriptHost();
    OpenEditorOnViewPattern();
    if (c.first != ToolId::Line) Hold(c.first, 1500);
    View from{-1, -1}, to{-1, -1};
    AreaImage before, after;
    uint8_t stored = 0;
    bool selected = false;
    Record(from);
    Capture(before);
    const Spot at = kToolSpots[int(c.arrow)];
    script.MoveTo(at.x, at.y).Press().Wait(1).Check([](pc::Machine& m) {
      PaintScreen(m, {301, 201}, {303, 203}, 5);
    });
    script.Wait(100).Release().Wait(400);
    Record(to);
    Capture(after);
    script.Check([&](pc::Machine& m) {
      stored = PicturePixel(m, 302 - kAreaLeft + 8 * c.from.column, 202 + c.from.row);
      selected = Sunken(m, ToolId::Line) && Raised(m, c.arrow);
    });
    Run();
    EXPECT_EQ(from, c.from);
    EXPECT_EQ(to, c.to);
    EXPECT_TRUE(selected);
    if (c.from == c.to) {
      EXPECT_EQ(stored, 15);
      EXPECT_TRUE(OnlyShapeAdded(before, after, RectPixels({301, 201}, {303, 203}), 5));
    } else {
      EXPECT_EQ(stored, 5);
    }
  }
}

}  // namespace
