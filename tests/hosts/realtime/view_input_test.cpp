// The host's share of the input: which events the magnifier keeps from the program, and
// what each does to the view. The wheel zooms only over the picture; the middle button
// pans and is never the program's; the view follows only while the left button is held.
#include "hosts/realtime/view_input.h"

#include <gtest/gtest.h>

namespace pc {
namespace {

using Type = HostEvent::Type;

HostEvent Event(Type type, int x = 0, int y = 0, uint16_t button = 0, int steps = 0) {
  HostEvent e;
  e.type = type;
  e.x = x;
  e.y = y;
  e.button = button;
  e.steps = steps;
  return e;
}

// The window is the picture at scale 1 in these tests: window and picture points agree.
bool Take(ViewInput& input, const HostEvent& e) {
  return input.Take(e, PointerPosition{e.x, e.y});
}

TEST(ViewInput, TheWheelZoomsOverThePictureOnly) {
  ViewInput input;
  EXPECT_TRUE(Take(input, Event(Type::Wheel, 700, 200, 0, 1)));  // over a border: kept, no zoom
  EXPECT_EQ(input.View().Level(), 1);
  EXPECT_EQ(input.Changes(), 0u);
  EXPECT_TRUE(Take(input, Event(Type::Wheel, 300, 200, 0, 1)));
  EXPECT_EQ(input.View().Level(), 2);
  EXPECT_EQ(input.ToScreen({300, 200}), (PointerPosition{300, 200}));
  EXPECT_TRUE(Take(input, Event(Type::Wheel, 300, 200, 0, 2)));
  EXPECT_EQ(input.View().Level(), 4);
  EXPECT_TRUE(Take(input, Event(Type::Wheel, 300, 200, 0, -1)));
  EXPECT_EQ(input.View().Level(), 3);
  EXPECT_EQ(input.Changes(), 3u);
}

TEST(ViewInput, TheKeysZoomAboutThePointerOrTheMiddle) {
  ViewInput input;
  EXPECT_TRUE(Take(input, Event(Type::ZoomKey, 0, 0, 0, 1)));  // no pointer yet: the middle
  EXPECT_EQ(input.View().Level(), 2);
  EXPECT_EQ(input.ToScreen({320, 240}), (PointerPosition{320, 240}));
  EXPECT_TRUE(Take(input, Event(Type::ZoomKey, 0, 0, 0, 0)));
  EXPECT_EQ(input.View().Level(), 1);
  EXPECT_FALSE(Take(input, Event(Type::Motion, 100, 50)));
  EXPECT_TRUE(Take(input, Event(Type::ZoomKey, 0, 0, 0, 1)));
  EXPECT_EQ(input.ToScreen({100, 50}), (PointerPosition{100, 50}));
  EXPECT_TRUE(Take(input, Event(Type::ZoomKey, 0, 0, 0, -1)));
  EXPECT_EQ(input.View().Level(), 1);
}

TEST(ViewInput, TheMiddleButtonPansAndNeverReachesTheProgram) {
  ViewInput input;
  Take(input, Event(Type::Wheel, 320, 240, 0, 3));  // 4x
  const ZoomView start = input.View().View();
  EXPECT_TRUE(Take(input, Event(Type::ButtonDown, 320, 240, 4)));
  // Motion while panning still reaches the program (the pointer stays on its pixel).
  EXPECT_FALSE(Take(input, Event(Type::Motion, 300, 250)));
  EXPECT_EQ(input.View().View(), (ZoomView{4, start.x + 20, start.y - 10}));
  EXPECT_TRUE(Take(input, Event(Type::ButtonUp, 300, 250, 4)));
  EXPECT_FALSE(Take(input, Event(Type::Motion, 200, 200)));
  EXPECT_EQ(input.View().View(), (ZoomView{4, start.x + 20, start.y - 10}));
  // The left and right buttons are the program's.
  EXPECT_FALSE(Take(input, Event(Type::ButtonDown, 200, 200, 1)));
  EXPECT_FALSE(Take(input, Event(Type::ButtonUp, 200, 200, 1)));
  EXPECT_FALSE(Take(input, Event(Type::ButtonDown, 200, 200, 2)));
  EXPECT_FALSE(Take(input, Event(Type::Key)));
}

constexpr int64_t kMs = 1'000'000;

TEST(ViewInput, TheViewFollowsOnlyWhileTheLeftButtonIsHeldAtItsEdge) {
  ViewInput input;
  Take(input, Event(Type::Wheel, 320, 240, 0, 3));
  const int x = input.View().View().x;
  // At the edge without a button: nothing.
  Take(input, Event(Type::Motion, 639, 240));
  EXPECT_FALSE(input.Following());
  EXPECT_FALSE(input.Follow(0));
  EXPECT_FALSE(input.Follow(100 * kMs));
  EXPECT_EQ(input.View().View().x, x);
  // The right button held there: nothing either.
  Take(input, Event(Type::ButtonDown, 639, 240, 2));
  EXPECT_FALSE(input.Following());
  Take(input, Event(Type::ButtonUp, 639, 240, 2));
  // The left button: it follows, and stops when the button is let go.
  Take(input, Event(Type::ButtonDown, 639, 240, 1));
  EXPECT_TRUE(input.Following());
  EXPECT_FALSE(input.Follow(200 * kMs));  // the start of the stretch
  EXPECT_TRUE(input.Follow(250 * kMs));
  EXPECT_EQ(input.View().View().x, x + 16);
  const uint64_t changes = input.Changes();
  EXPECT_EQ(input.PointerX(), 639);
  Take(input, Event(Type::ButtonUp, 639, 240, 1));
  EXPECT_FALSE(input.Following());
  EXPECT_FALSE(input.Follow(400 * kMs));
  EXPECT_EQ(input.Changes(), changes);
  // Not while the middle button pans, either.
  Take(input, Event(Type::ButtonDown, 639, 240, 1));
  Take(input, Event(Type::ButtonDown, 639, 240, 4));
  EXPECT_FALSE(input.Following());
}

}  // namespace
}  // namespace pc
