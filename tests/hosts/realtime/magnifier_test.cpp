// The magnifier's view, with no window: the levels and their steps, the screen pixel under
// the pointer staying where it is while zooming, the view kept on the screen, positions
// over the window mapped to the screen at every level, the middle-button pan and the
// view following a drawing tool at its edge.
#include "hosts/realtime/magnifier.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>

namespace pc {
namespace {

struct LevelStep {
  int from, steps, to;
};

TEST(MagnifierLevels, StepThroughTheLevelsAndStopAtTheEnds) {
  constexpr LevelStep kSteps[] = {
      {1, 1, 2},  {2, 1, 3},  {3, 1, 4},  {4, 1, 6},  {6, 1, 8},
      {8, 1, 8},  {8, -1, 6}, {6, -1, 4}, {4, -1, 3}, {3, -1, 2},
      {2, -1, 1}, {1, -1, 1}, {1, 3, 4},  {2, 10, 8}, {8, -10, 1},
  };
  for (const LevelStep& s : kSteps) {
    Magnifier m;
    ASSERT_TRUE(s.from == 1 || m.SetLevel(s.from, {320, 240}));
    EXPECT_EQ(m.Step(s.steps, {320, 240}), s.from != s.to) << s.from << " by " << s.steps;
    EXPECT_EQ(m.Level(), s.to) << s.from << " by " << s.steps;
  }
}

TEST(MagnifierLevels, SetLevelTakesOnlyTheLevelsThereAre) {
  Magnifier m;
  for (int level : {0, 5, 7, 9, -1}) {
    EXPECT_FALSE(m.SetLevel(level, {0, 0})) << level;
    EXPECT_EQ(m.Level(), 1);
  }
  EXPECT_TRUE(m.SetLevel(6, {100, 100}));
  EXPECT_EQ(m.Level(), 6);
  EXPECT_TRUE(m.Zoomed());
  EXPECT_TRUE(m.SetLevel(1, {100, 100}));  // Ctrl+0
  EXPECT_FALSE(m.Zoomed());
  EXPECT_EQ(m.View(), (ZoomView{1, 0, 0}));
}

// Every level to every other, about points all over the picture: the screen pixel under
// the point stays put wherever the view has room to keep it there, and the view never
// leaves the screen.
TEST(MagnifierZoom, KeepsTheScreenPixelUnderThePointer) {
  constexpr PointerPosition kPoints[] = {{320, 240}, {123, 77}, {500, 400}, {1, 1},    {638, 478},
                                         {0, 479},   {639, 0},  {213, 160}, {427, 320}};
  int checked = 0;
  for (PointerPosition at : kPoints) {
    for (int from : kZoomLevels) {
      for (int to : kZoomLevels) {
        Magnifier m;
        // A view somewhere off centre first, so the origin is not always 0 or the middle.
        m.SetLevel(from, {at.x / 2 + 100, at.y / 2 + 90});
        const PointerPosition before = m.ToScreen(at);
        m.SetLevel(to, at);
        const ZoomView v = m.View();
        ASSERT_GE(v.x, 0);
        ASSERT_GE(v.y, 0);
        ASSERT_LE(v.x, kPictureWidth * (to - 1));
        ASSERT_LE(v.y, kPictureHeight * (to - 1));
        // The pixel stays where it was unless the screen's edge is in the way: then the
        // view lies against that edge.
        const PointerPosition after = m.ToScreen(at);
        if (v.x != 0 && v.x != kPictureWidth * (to - 1)) {
          EXPECT_EQ(after.x, before.x) << at.x << " from " << from << " to " << to;
          ++checked;
        }
        if (v.y != 0 && v.y != kPictureHeight * (to - 1)) {
          EXPECT_EQ(after.y, before.y) << at.y << " from " << from << " to " << to;
        }
      }
    }
  }
  EXPECT_GT(checked, 100);  // the table reaches the middle of the screen, not only its edges
}

// Zooming in and out again over the same spot comes back to the same view, or within a
// unit of it, and going on in and out does not creep.
TEST(MagnifierZoom, InAndOutAgainComesBack) {
  Magnifier m;
  m.SetLevel(2, {300, 200});
  const ZoomView start = m.View();
  for (int round = 0; round < 20; ++round) {
    const int steps = 1 + round % 4;
    m.Step(steps, {311, 222});
    m.Step(-steps, {311, 222});
    EXPECT_EQ(m.Level(), 2);
    EXPECT_LE(std::abs(m.View().x - start.x), 1) << round;
    EXPECT_LE(std::abs(m.View().y - start.y), 1) << round;
  }
}

TEST(MagnifierZoom, StaysOnTheScreenAtItsEdgesAndCorners) {
  for (int level : kZoomLevels) {
    Magnifier topLeft, bottomRight;
    topLeft.SetLevel(level, {0, 0});
    bottomRight.SetLevel(level, {639, 479});
    EXPECT_EQ(topLeft.View(), (ZoomView{level, 0, 0}));
    EXPECT_EQ(bottomRight.View(), (ZoomView{level, 640 * (level - 1), 480 * (level - 1)}));
    // The corners of the screen are at the corners of the view.
    EXPECT_EQ(topLeft.ToScreen({0, 0}), (PointerPosition{0, 0}));
    EXPECT_EQ(bottomRight.ToScreen({639, 479}), (PointerPosition{639, 479}));
    const Rect visible = bottomRight.VisibleScreen();
    EXPECT_EQ(visible.x + visible.w, 640) << level;
    EXPECT_EQ(visible.y + visible.h, 480) << level;
  }
}

struct Mapping {
  int level;
  PointerPosition viewAt;  // where the view was zoomed about, from the whole screen
  PointerPosition at;      // a picture point
  PointerPosition screen;  // the screen position the program sees
  Rect visible;
};

// Host positions to screen positions at every level, the views made by zooming from the
// whole screen about a point: the view's corner, middle and edges, and points off the
// picture that run on past the view's edge.
TEST(MagnifierMapping, PicturePointsToScreenPositionsAtEveryLevel) {
  constexpr Mapping kMappings[] = {
      {1, {320, 240}, {0, 0}, {0, 0}, {0, 0, 640, 480}},
      {1, {320, 240}, {639, 479}, {639, 479}, {0, 0, 640, 480}},
      {1, {320, 240}, {-20, 500}, {-20, 500}, {0, 0, 640, 480}},
      // 2x about the middle: the view shows 160..479 x 120..359.
      {2, {320, 240}, {0, 0}, {160, 120}, {160, 120, 320, 240}},
      {2, {320, 240}, {320, 240}, {320, 240}, {160, 120, 320, 240}},
      {2, {320, 240}, {639, 479}, {479, 359}, {160, 120, 320, 240}},
      {2, {320, 240}, {-4, -4}, {158, 118}, {160, 120, 320, 240}},
      // 3x: 213 1/3 screen pixels across; about the middle the origin is 641, 481 (the
      // middle of the screen's pixel 320, 240 under the pointer).
      {3, {320, 240}, {0, 0}, {213, 160}, {213, 160, 214, 161}},
      {3, {320, 240}, {2, 2}, {214, 161}, {213, 160, 214, 161}},
      {3, {320, 240}, {639, 479}, {426, 320}, {213, 160, 214, 161}},
      // 4x about the top left: against the screen's corner.
      {4, {0, 0}, {0, 0}, {0, 0}, {0, 0, 160, 120}},
      {4, {0, 0}, {10, 10}, {2, 2}, {0, 0, 160, 120}},
      {4, {0, 0}, {639, 479}, {159, 119}, {0, 0, 160, 120}},
      {4, {0, 0}, {700, 10}, {175, 2}, {0, 0, 160, 120}},
      // 6x and 8x against the bottom right.
      {6, {639, 479}, {0, 0}, {533, 400}, {533, 400, 107, 80}},
      {6, {639, 479}, {639, 479}, {639, 479}, {533, 400, 107, 80}},
      {8, {639, 479}, {0, 0}, {560, 420}, {560, 420, 80, 60}},
      {8, {639, 479}, {7, 7}, {560, 420}, {560, 420, 80, 60}},
      {8, {639, 479}, {8, 15}, {561, 421}, {560, 420, 80, 60}},
      {8, {639, 479}, {639, 479}, {639, 479}, {560, 420, 80, 60}},
  };
  for (const Mapping& c : kMappings) {
    Magnifier m;
    m.SetLevel(c.level, c.viewAt);
    EXPECT_EQ(m.ToScreen(c.at), c.screen) << c.level << "x at " << c.at.x << "," << c.at.y;
    EXPECT_EQ(m.VisibleScreen(), c.visible) << c.level << "x";
  }
}

// From a window position to the screen: the layout of a window at twice 640 x 480, then
// the view. The same spot of the window lands on the same screen pixel the view shows there.
TEST(MagnifierMapping, WindowPositionsThroughTheLayoutAndTheView) {
  const ViewLayout layout = LayoutView(1280, 960, ScalerChoice::Auto);
  Magnifier m;
  m.SetLevel(4, {0, 0});
  m.BeginPan({0, 0});
  m.PanTo({-960, -720});  // origin 960, 720: screen 240..399 x 180..299
  ASSERT_EQ(m.View(), (ZoomView{4, 960, 720}));
  auto screenAt = [&](int wx, int wy) {
    return m.ToScreen(WindowToPointer(layout, 1280, 960, wx, wy));
  };
  // Each screen pixel is an 8 x 8 block of the window.
  EXPECT_EQ(screenAt(0, 0), (PointerPosition{240, 180}));
  EXPECT_EQ(screenAt(7, 7), (PointerPosition{240, 180}));
  EXPECT_EQ(screenAt(8, 7), (PointerPosition{241, 180}));
  EXPECT_EQ(screenAt(1279, 959), (PointerPosition{399, 299}));
}

TEST(MagnifierPan, TheScreenMovesWithTheMiddleButtonAndStopsAtItsEdges) {
  Magnifier m;
  EXPECT_FALSE(m.PanTo({10, 10}));  // no pan begun
  m.SetLevel(4, {320, 240});
  const ZoomView start = m.View();
  m.BeginPan({300, 200});
  EXPECT_TRUE(m.Panning());
  // Dragged 40 right, 20 up: the screen follows the pointer, the view goes the other way.
  EXPECT_TRUE(m.PanTo({340, 180}));
  EXPECT_EQ(m.View(), (ZoomView{4, start.x - 40, start.y + 20}));
  // The same spot of the screen stays under the pointer as it drags.
  Magnifier still;
  still.SetLevel(4, {320, 240});
  EXPECT_EQ(m.ToScreen({340, 180}), still.ToScreen({300, 200}));
  // Far past the top left: against the screen's corner, and no further.
  EXPECT_TRUE(m.PanTo({5000, 5000}));
  EXPECT_EQ(m.View(), (ZoomView{4, 0, 0}));
  EXPECT_FALSE(m.PanTo({6000, 6000}));
  EXPECT_TRUE(m.PanTo({-9000, -9000}));
  EXPECT_EQ(m.View(), (ZoomView{4, 640 * 3, 480 * 3}));
  m.EndPan();
  EXPECT_FALSE(m.PanTo({300, 200}));
}

constexpr int64_t kMs = 1'000'000;

// Follows from time `start` for `ms` milliseconds, called every `stepMs` and once at the end.
void FollowFor(Magnifier& m, PointerPosition at, int64_t start, int ms, int stepMs) {
  for (int elapsed = 0; elapsed < ms; elapsed += stepMs) m.Follow(at, start + elapsed * kMs);
  m.Follow(at, start + ms * kMs);
}

struct Edge {
  const char* name;
  PointerPosition at;
  int dx, dy;  // the way the view moves
};

TEST(MagnifierFollow, AtEachEdgeTheViewMovesThatWayAtASteadyPace) {
  constexpr Edge kEdges[] = {
      {"left", {0, 240}, -1, 0},
      {"right", {639, 240}, 1, 0},
      {"top", {320, 0}, 0, -1},
      {"bottom", {320, 479}, 0, 1},
      {"past the right", {700, 240}, 1, 0},
      {"inside the band", {Magnifier::kEdgeBand - 1, 240}, -1, 0},
      {"top left", {3, 3}, -1, -1},
      {"past the bottom right", {900, 600}, 1, 1},
  };
  for (const Edge& e : kEdges) {
    for (int stepMs : {1, 7, 16}) {
      Magnifier m;
      m.SetLevel(4, {320, 240});
      const ZoomView start = m.View();
      EXPECT_TRUE(m.WouldFollow(e.at)) << e.name;
      // Half a second: 160 units (kFollowUnitsPerSecond / 2), however often it is called.
      FollowFor(m, e.at, 1000 * kMs, 500, stepMs);
      const ZoomView v = m.View();
      EXPECT_EQ(v.x - start.x, e.dx * 160) << e.name << " every " << stepMs << " ms";
      EXPECT_EQ(v.y - start.y, e.dy * 160) << e.name << " every " << stepMs << " ms";
    }
  }
}

TEST(MagnifierFollow, NotInsideTheViewNotUnzoomedAndNotPastTheScreen) {
  Magnifier m;
  EXPECT_FALSE(m.WouldFollow({0, 0}));  // the whole screen: nowhere to go
  FollowFor(m, {0, 0}, 0, 500, 10);
  EXPECT_EQ(m.View(), (ZoomView{1, 0, 0}));

  m.SetLevel(2, {320, 240});
  const ZoomView start = m.View();
  const PointerPosition inside{Magnifier::kEdgeBand, 479 - Magnifier::kEdgeBand};
  EXPECT_FALSE(m.WouldFollow(inside));
  FollowFor(m, inside, 0, 500, 10);
  EXPECT_EQ(m.View(), start);

  // Long enough to reach the screen's right edge: it stops there, and says so.
  FollowFor(m, {639, 240}, 0, 5000, 10);
  EXPECT_EQ(m.View().x, 640);
  EXPECT_FALSE(m.WouldFollow({639, 240}));
  EXPECT_TRUE(m.WouldFollow({0, 240}));
}

TEST(MagnifierFollow, AStallDoesNotMakeTheViewJump) {
  Magnifier m;
  m.SetLevel(8, {320, 240});
  const ZoomView start = m.View();
  EXPECT_FALSE(m.Follow({639, 240}, 0));  // the first call only notes the time
  m.Follow({639, 240}, 2'000 * kMs);      // two seconds later: one longest step
  EXPECT_EQ(m.View().x - start.x,
            Magnifier::kFollowUnitsPerSecond * Magnifier::kLongestFollowStep / 1'000'000'000);
  // Away from the edge and back: the new stretch starts from its own first call.
  m.Follow({320, 240}, 2'010 * kMs);
  const int x = m.View().x;
  m.Follow({639, 240}, 9'000 * kMs);
  EXPECT_EQ(m.View().x, x);
}

TEST(MagnifierTitle, ShowsTheLevelWhileZoomed) {
  EXPECT_EQ(ViewTitle("palvoro", 1), "palvoro");
  EXPECT_EQ(ViewTitle("palvoro", 4), "palvoro \u2014 4\u00d7");
  EXPECT_EQ(ViewTitle("palvoro", 8), "palvoro \u2014 8\u00d7");
}

}  // namespace
}  // namespace pc
