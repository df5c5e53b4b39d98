#include <gtest/gtest.h>

#include <vector>

#include "pc/core/costs.h"
#include "pc/machine.h"
#include "tests/support/recording_host.h"

namespace {

struct MouseTest : ::testing::Test {
  pvtest::RecordingHost host;
  pc::Machine machine{pc::MachineSettings{}, &host};
};

TEST_F(MouseTest, ResetAnswersPresenceAndStartsHiddenAndCentred) {
  machine.mouse.HostMove(5, 7);
  machine.mouse.Show();
  machine.mouse.SetHorizontalRange(100, 200);
  uint16_t buttons = 0;
  EXPECT_EQ(machine.mouse.Reset(&buttons), 0xFFFF);
  EXPECT_EQ(buttons, 2);
  EXPECT_EQ(machine.mouse.Counter(), -1);
  EXPECT_FALSE(machine.mouse.PointerVisible());
  // Text mode at start: a period driver takes it as 640 x 200.
  EXPECT_EQ(machine.mouse.MinX(), 0);
  EXPECT_EQ(machine.mouse.MaxX(), 639);
  EXPECT_EQ(machine.mouse.MinY(), 0);
  EXPECT_EQ(machine.mouse.MaxY(), 199);
  pc::MouseState s = machine.mouse.GetState();
  EXPECT_EQ(s.x, 320);
  EXPECT_EQ(s.y, 100);
}

TEST_F(MouseTest, ResetInMode12hCoversTheWholeGraphicsScreen) {
  machine.video.SetMode(0x12);
  machine.mouse.SetVerticalRange(0, 100);
  ASSERT_EQ(machine.mouse.Reset(), 0xFFFF);
  EXPECT_EQ(machine.mouse.MaxX(), 639);
  EXPECT_EQ(machine.mouse.MaxY(), 479);
  pc::MouseState s = machine.mouse.GetState();
  EXPECT_EQ(s.x, 320);
  EXPECT_EQ(s.y, 240);
  machine.mouse.HostMove(639, 479);
  s = machine.mouse.GetState();
  EXPECT_EQ(s.x, 639);
  EXPECT_EQ(s.y, 479);
}

TEST(MouseAbsent, ResetAnswersZeroAndNothingElseWorks) {
  pc::MachineSettings settings;
  settings.mouseInstalled = false;
  pc::Machine machine(settings);
  EXPECT_EQ(machine.mouse.Reset(), 0);
  machine.mouse.Show();
  EXPECT_FALSE(machine.mouse.PointerVisible());
  machine.mouse.HostMove(100, 100);
  machine.mouse.HostButtons(1);
  pc::MouseState s = machine.mouse.GetState();
  EXPECT_EQ(s.buttons, 0);
  EXPECT_EQ(s.x, 0);
  EXPECT_EQ(s.y, 0);
  machine.mouse.HostButtons(0);
  EXPECT_EQ(machine.mouse.GetReleaseData(0).count, 0);
}

// Each row: a sequence of calls (+1 show, -1 hide) after a reset, and the counter and
// visibility that follow.
struct CounterCase {
  std::vector<int> calls;
  int counter;
  bool visible;
};

TEST_F(MouseTest, VisibilityCounterRules) {
  const CounterCase cases[] = {
      {{}, -1, false},
      {{+1}, 0, true},
      {{+1, +1, +1}, 0, true},  // show on a visible pointer changes nothing
      {{+1, -1}, -1, false},
      {{+1, -1, +1, +1, +1}, 0, true},  // any number of shows after one hide
      {{+1, -1, -1, +1}, -1, false},    // two hides need two shows
      {{+1, -1, -1, +1, +1}, 0, true},
      {{-1, -1, -1}, -4, false},
  };
  for (const CounterCase& c : cases) {
    machine.mouse.Reset();
    for (int call : c.calls) call > 0 ? machine.mouse.Show() : machine.mouse.Hide();
    EXPECT_EQ(machine.mouse.Counter(), c.counter) << ::testing::PrintToString(c.calls);
    EXPECT_EQ(machine.mouse.PointerVisible(), c.visible) << ::testing::PrintToString(c.calls);
  }
}

struct RangeCase {
  int16_t minX, maxX, minY, maxY;    // as given to functions 7 and 8
  int startX, startY;                // pointer before the range is set
  int16_t lowX, highX, lowY, highY;  // range in force
  int16_t x, y;                      // position read at once
};

TEST_F(MouseTest, RangeIsOrderedAndClampsAtOnceAndOnEveryMove) {
  const RangeCase cases[] = {
      {56, 639, 0, 423, 10, 470, 56, 639, 0, 423, 56, 423},     // confine to the drawing area
      {639, 56, 423, 0, 10, 470, 56, 639, 0, 423, 56, 423},     // given reversed
      {0, 639, 0, 479, 300, 200, 0, 639, 0, 479, 300, 200},     // inside: unchanged
      {100, 100, 50, 50, 300, 200, 100, 100, 50, 50, 100, 50},  // a single point
  };
  for (const RangeCase& c : cases) {
    machine.mouse.Reset();
    machine.mouse.SetHorizontalRange(0, 639);
    machine.mouse.SetVerticalRange(0, 479);
    machine.mouse.HostMove(c.startX, c.startY);
    machine.mouse.SetHorizontalRange(c.minX, c.maxX);
    machine.mouse.SetVerticalRange(c.minY, c.maxY);
    EXPECT_EQ(machine.mouse.MinX(), c.lowX);
    EXPECT_EQ(machine.mouse.MaxX(), c.highX);
    EXPECT_EQ(machine.mouse.MinY(), c.lowY);
    EXPECT_EQ(machine.mouse.MaxY(), c.highY);
    pc::MouseState s = machine.mouse.GetState();
    EXPECT_EQ(s.x, c.x) << c.minX << "," << c.maxX;
    EXPECT_EQ(s.y, c.y) << c.minY << "," << c.maxY;
    // Host moves beyond every side stay inside.
    for (auto [hx, hy] : {std::pair{-50, -50}, std::pair{5000, 5000}, std::pair{0, 479}}) {
      machine.mouse.HostMove(hx, hy);
      s = machine.mouse.GetState();
      EXPECT_GE(s.x, c.lowX);
      EXPECT_LE(s.x, c.highX);
      EXPECT_GE(s.y, c.lowY);
      EXPECT_LE(s.y, c.highY);
    }
  }
}

TEST_F(MouseTest, GetStateSeesWhatTheHostDeliversInThatPoll) {
  machine.mouse.Reset();
  machine.mouse.SetVerticalRange(0, 479);
  host.onSync = [this](int) {
    pc::InputSink& input = machine.Ports().input;
    input.MovePointer(123, 456);
    input.PressButtons(3);
  };
  uint64_t before = machine.clock.Now();
  pc::MouseState s = machine.mouse.GetState();
  EXPECT_EQ(s.buttons, 3);
  EXPECT_EQ(s.x, 123);
  EXPECT_EQ(s.y, 456);
  EXPECT_EQ(host.syncs, 1);
  EXPECT_EQ(machine.clock.Now() - before, pc::cost::kMouseCall);
}

// The host's input waits in the inbox while the host has its turn: the driver changes
// only once the host's turn is over, in the order the input was given.
TEST_F(MouseTest, HostInputReachesTheDriverAfterTheHostsTurnInOrder) {
  machine.mouse.Reset();
  machine.mouse.SetVerticalRange(0, 479);
  pc::MouseState duringTurn{};
  host.onSync = [&](int) {
    pc::InputSink& input = machine.Ports().input;
    input.MovePointer(10, 20);
    input.PressButtons(1);
    input.MovePointer(30, 40);
    input.ReleaseButtons(1);
    input.PressButtons(2);
    duringTurn = {machine.mouse.Buttons(), machine.mouse.X(), machine.mouse.Y()};
  };
  const pc::MouseState before{machine.mouse.Buttons(), machine.mouse.X(), machine.mouse.Y()};
  pc::MouseState s = machine.mouse.GetState();
  EXPECT_EQ(duringTurn.buttons, before.buttons);
  EXPECT_EQ(duringTurn.x, before.x);
  EXPECT_EQ(duringTurn.y, before.y);
  EXPECT_EQ(s.buttons, 2);
  EXPECT_EQ(s.x, 30);
  EXPECT_EQ(s.y, 40);
  host.onSync = nullptr;
  pc::ReleaseData left = machine.mouse.GetReleaseData(0);
  EXPECT_EQ(left.count, 1);
  EXPECT_EQ(left.x, 30);  // released after the second move
  EXPECT_EQ(left.y, 40);
}

TEST_F(MouseTest, ReleaseDataCountsSinceLastCallAndKeepsLastReleasePosition) {
  machine.mouse.Reset();
  machine.mouse.SetVerticalRange(0, 479);
  auto click = [&](int x, int y, uint16_t bit) {
    machine.mouse.HostMove(x, y);
    machine.mouse.HostButtons(bit);
    machine.mouse.HostMove(x + 1, y + 1);  // released somewhere else
    machine.mouse.HostButtons(0);
  };
  click(10, 20, 1);
  click(30, 40, 1);
  click(50, 60, 2);              // right button: not counted for the left
  machine.mouse.HostButtons(1);  // left held down now
  pc::ReleaseData left = machine.mouse.GetReleaseData(0);
  EXPECT_EQ(left.count, 2);
  EXPECT_EQ(left.x, 31);
  EXPECT_EQ(left.y, 41);
  EXPECT_EQ(left.buttons, 1);
  // Read resets the count; the right button keeps its own.
  EXPECT_EQ(machine.mouse.GetReleaseData(0).count, 0);
  pc::ReleaseData right = machine.mouse.GetReleaseData(1);
  EXPECT_EQ(right.count, 1);
  EXPECT_EQ(right.x, 51);
  EXPECT_EQ(right.y, 61);
  // Reset clears pending releases.
  machine.mouse.HostButtons(0);
  machine.mouse.Reset();
  EXPECT_EQ(machine.mouse.GetReleaseData(0).count, 0);
}

}  // namespace
