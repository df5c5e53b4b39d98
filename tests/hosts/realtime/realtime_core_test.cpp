// The real-time policy with a fake platform and a fake wall clock: a program that only
// polls blocks a few times a second and its clock keeps up with the wall; a busy screen
// is presented at most 60 times a second and only by the rows that changed; input ends
// any wait at once and reaches the program at its next poll.
#include "hosts/realtime/realtime_core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <vector>

#include "pc/machine.h"

namespace pc {
namespace {

constexpr int64_t kMs = 1'000'000;
constexpr int64_t kSecond = 1000 * kMs;

// A platform whose wall clock moves only when asked: by a wait, or by the program's own
// work between polls (RunFor). Input arrives at given wall times.
class FakePlatform final : public RealtimePlatform {
 public:
  struct Arrival {
    int64_t at;
    HostEvent event;
  };
  struct Waited {
    int64_t asked, slept;
  };

  int64_t now = 5 * kSecond;
  std::deque<Arrival> arrivals;
  std::vector<Waited> waits;
  std::vector<std::vector<Rect>> presents;
  std::vector<int64_t> presentTimes;
  int yields = 0, rests = 0;

  int64_t Now() override { return now; }
  void Poll(HostEventQueue& queue) override {
    while (!arrivals.empty() && arrivals.front().at <= now) {
      queue.Push(arrivals.front().event);
      arrivals.pop_front();
    }
  }
  bool Wait(int64_t nanoseconds, HostEventQueue& queue) override {
    const int64_t start = now;
    const bool input = !arrivals.empty() && arrivals.front().at < now + nanoseconds;
    now = input ? std::max(now, arrivals.front().at) : now + nanoseconds;
    waits.push_back({nanoseconds, now - start});
    Poll(queue);
    return input;
  }
  void Yield(HostEventQueue& queue) override {
    ++yields;
    Poll(queue);
  }
  void Present(const ShownFrame&, const std::vector<Rect>& changed) override {
    presents.push_back(changed);
    presentTimes.push_back(now);
  }
  PointerPosition ToPointer(int x, int y) override { return {x, y}; }
  void Resting() override { ++rests; }
  void ShowView(const Magnifier& view) override { views.push_back(view.View()); }
  std::vector<ZoomView> views;

  int64_t Slept() const {
    int64_t total = 0;
    for (const Waited& w : waits) total += w.slept;
    return total;
  }
};

class CoreHost final : public Host {
 public:
  explicit CoreHost(RealtimeCore& core) : core_(core) {}
  void Sync() override { core_.Sync(); }

 private:
  RealtimeCore& core_;
};

HostEvent Pointer(HostEvent::Type type, int x, int y, uint16_t button = 0, int steps = 0) {
  HostEvent event;
  event.type = type;
  event.x = x;
  event.y = y;
  event.button = button;
  event.steps = steps;
  return event;
}

HostEvent MoveTo(int x, int y) {
  HostEvent event;
  event.type = HostEvent::Type::Motion;
  event.x = x;
  event.y = y;
  return event;
}

class RealtimeCoreTest : public ::testing::Test {
 protected:
  explicit RealtimeCoreTest(RealtimeSettings settings = {}) : core(platform, settings) {
    machine.video.SetMode(0x12);
    machine.mouse.Reset();
    core.Attach(machine.Ports());
  }

  // The program's loop for `wall` of fake wall time: each pass does `work` (on the
  // machine, costing virtual time) and takes `passWall` of wall time, then polls the
  // mouse. Returns the passes made.
  template <typename Work>
  int RunFor(int64_t wall, int64_t passWall, Work work) {
    const int64_t end = platform.now + wall;
    int passes = 0;
    while (platform.now < end) {
      work();
      platform.now += passWall;
      machine.mouse.GetState();
      ++passes;
    }
    return passes;
  }
  int Idle(int64_t wall) {
    return RunFor(wall, 2000, [] {});
  }

  FakePlatform platform;
  RealtimeCore core;
  CoreHost host{core};
  Machine machine{MachineSettings{}, &host};
};

// Polling costs 30 µs of virtual time and 2 µs of wall time: without the idle rule the
// host would wake every 4 ms to pace, 250 times a second.
TEST_F(RealtimeCoreTest, AProgramThatOnlyPollsBlocksAFewTimesASecond) {
  Idle(kSecond);  // settles: the first frame, then the quiet stretch
  const size_t waitsBefore = platform.waits.size();
  const int64_t wallBefore = platform.now;
  const uint64_t virtualBefore = machine.clock.Now();
  Idle(10 * kSecond);
  const size_t waits = platform.waits.size() - waitsBefore;
  EXPECT_LE(waits, 10u * 5);  // blocks of 250 ms
  EXPECT_GE(waits, 10u * 3);
  EXPECT_GT(platform.rests, 0);
  // The virtual clock kept level with the wall clock.
  const int64_t virtualElapsed = int64_t(machine.clock.Now() - virtualBefore);
  EXPECT_NEAR(double(virtualElapsed), double(platform.now - wallBefore), double(30 * kMs));
}

TEST_F(RealtimeCoreTest, AnIdleBlockEndsByTheClocksNextWake) {
  Idle(kSecond);
  machine.clock.WakeBy(machine.clock.Now() + 20 * kMs);
  const size_t before = platform.waits.size();
  Idle(10 * kMs);
  ASSERT_GT(platform.waits.size(), before);
  EXPECT_LE(platform.waits[before].asked, 20 * kMs);
}

// The program redraws a row every pass and the pointer moves: still at most 60 frames
// a second, each on the beat.
TEST_F(RealtimeCoreTest, ABusyScreenIsPresentedAtMostSixtyTimesASecond) {
  machine.mouse.Show();
  int row = 0;
  const size_t before = platform.presents.size();
  constexpr int64_t kPass = 50'000;
  RunFor(kSecond, kPass, [&] {
    machine.vga.Write(uint16_t(row * 80), 0xFF);
    row = (row + 1) % 480;
  });
  const size_t frames = platform.presents.size() - before;
  EXPECT_LE(frames, 61u);
  EXPECT_GE(frames, 55u);
  // On the beat: never two frames closer than the beat, give or take the pass in which
  // one fell due.
  for (size_t i = before + 1; i < platform.presentTimes.size(); ++i)
    EXPECT_GE(platform.presentTimes[i] - platform.presentTimes[i - 1], kSecond / 60 - kPass);
}

TEST_F(RealtimeCoreTest, AFrameNamesOnlyTheRowsThatChanged) {
  Idle(100 * kMs);
  ASSERT_FALSE(platform.presents.empty());
  EXPECT_EQ(platform.presents.front(), (std::vector<Rect>{{0, 0, 640, 480}}));
  const size_t before = platform.presents.size();
  machine.vga.Write(100 * 80 + 10, 0xFF);
  machine.vga.Write(101 * 80 + 10, 0xFF);
  machine.vga.Write(300 * 80 + 10, 0xFF);
  Idle(50 * kMs);
  ASSERT_EQ(platform.presents.size(), before + 1);
  EXPECT_EQ(platform.presents.back(), (std::vector<Rect>{{0, 100, 640, 2}, {0, 300, 640, 1}}));
  Idle(50 * kMs);
  EXPECT_EQ(platform.presents.size(), before + 1) << "nothing changed, nothing presented";
}

// A program ahead of the wall clock is made to wait; a move that arrives 1 ms into the
// wait ends it, and the program sees the pointer there at its next poll.
TEST_F(RealtimeCoreTest, InputEndsAPacingWaitAtOnce) {
  Idle(kSecond);
  machine.clock.Charge(40 * kMs);  // a long redraw: now well ahead
  platform.arrivals.push_back({platform.now + kMs, MoveTo(123, 234)});
  const size_t before = platform.waits.size();
  machine.mouse.GetState();
  ASSERT_EQ(platform.waits.size(), before + 1);
  EXPECT_GE(platform.waits[before].asked, 30 * kMs);
  EXPECT_EQ(platform.waits[before].slept, kMs);
  const MouseState state = machine.mouse.GetState();
  EXPECT_EQ(state.x, 123);
  EXPECT_EQ(state.y, 234);
}

TEST_F(RealtimeCoreTest, InputEndsAnIdleBlockAndTheClockCatchesUp) {
  Idle(kSecond);
  const int64_t wallBefore = platform.now;
  const uint64_t virtualBefore = machine.clock.Now();
  platform.arrivals.push_back({platform.now + 100 * kMs, MoveTo(10, 20)});
  MouseState state{};
  int polls = 0;
  while (state.x != 10 && polls < 10) {
    state = machine.mouse.GetState();
    ++polls;
  }
  EXPECT_EQ(state.x, 10);
  EXPECT_EQ(state.y, 20);
  EXPECT_LE(polls, 2);
  EXPECT_EQ(platform.now - wallBefore, 100 * kMs) << "blocked until the move came";
  EXPECT_GE(machine.clock.Now() - virtualBefore, uint64_t(99 * kMs));
}

// A quick click that arrives in one batch still shows as pressed to one poll.
TEST_F(RealtimeCoreTest, AQuickClickReachesTheProgramAsPressThenRelease) {
  Idle(kSecond);
  HostEvent down = MoveTo(50, 60), up = MoveTo(50, 60);
  down.type = HostEvent::Type::ButtonDown;
  up.type = HostEvent::Type::ButtonUp;
  down.button = up.button = 1;
  platform.arrivals.push_back({platform.now + kMs, down});
  platform.arrivals.push_back({platform.now + kMs, up});
  std::vector<uint16_t> seen;
  for (int i = 0; i < 4; ++i) seen.push_back(machine.mouse.GetState().buttons);
  EXPECT_NE(std::find(seen.begin(), seen.end(), 1), seen.end());
  EXPECT_EQ(seen.back(), 0);
  EXPECT_EQ(machine.mouse.GetReleaseData(0).count, 1);
}

class UnpacedCoreTest : public RealtimeCoreTest {
 protected:
  UnpacedCoreTest() : RealtimeCoreTest(RealtimeSettings{false, 0}) {}
};

// --speed max: a busy program never waits, however far ahead its clock runs.
TEST_F(UnpacedCoreTest, ABusyProgramNeverWaits) {
  RunFor(kSecond, 1000, [&] { machine.vga.Write(0, 0xFF); });
  EXPECT_TRUE(platform.waits.empty());
  EXPECT_GT(machine.clock.Now(), uint64_t(2 * kSecond)) << "ran ahead of the wall clock";
}

class YieldingCoreTest : public RealtimeCoreTest {
 protected:
  YieldingCoreTest() : RealtimeCoreTest(RealtimeSettings{true, 16 * kMs}) {}
};

// A page's program that is busy and behind the wall clock still gives the event loop a
// turn every 16 ms.
TEST_F(YieldingCoreTest, ABusyProgramBehindTheWallYieldsOnTheBeat) {
  RunFor(kSecond, 100'000, [&] { machine.vga.Write(0, 0xFF); });
  EXPECT_GE(platform.yields, 55);
  EXPECT_LE(platform.yields, 65);
}

// The magnifier on the real input path: the wheel and the middle button are the host's,
// the platform is told the view, and the program gets the screen pixel under the pointer.
TEST_F(RealtimeCoreTest, TheMagnifierTakesTheWheelAndTheMiddleButton) {
  using Type = HostEvent::Type;
  Idle(kSecond);
  const int64_t t = platform.now;
  platform.arrivals = {
      {t + 10 * kMs, Pointer(Type::Motion, 300, 200)},
      {t + 20 * kMs, Pointer(Type::Wheel, 300, 200, 0, 3)},
      {t + 30 * kMs, Pointer(Type::ButtonDown, 300, 200, 4)},
      {t + 40 * kMs, Pointer(Type::Motion, 260, 200)},
      {t + 60 * kMs, Pointer(Type::ButtonUp, 260, 200, 4)},
      {t + 70 * kMs, Pointer(Type::Motion, 0, 0)},
  };
  Idle(25 * kMs);
  ASSERT_FALSE(platform.views.empty());
  EXPECT_EQ(platform.views.back().level, 4);
  EXPECT_EQ(machine.mouse.X(), 300);  // the pixel under the pointer stayed there
  EXPECT_EQ(machine.mouse.Y(), 200);
  Idle(25 * kMs);
  EXPECT_EQ(machine.mouse.Buttons(), 0);  // the middle button is not the program's
  Idle(50 * kMs);
  // Dragged 40 to the left: the view moved 40 units (10 screen pixels) to the right.
  const ZoomView view = platform.views.back();
  EXPECT_EQ(view.x % 4, 1);  // the middle of the pixel under the pointer, at 4x
  EXPECT_EQ(machine.mouse.X(), view.x / 4);
  EXPECT_EQ(machine.mouse.Y(), view.y / 4);
  EXPECT_EQ(machine.mouse.Buttons(), 0);
}

TEST_F(RealtimeCoreTest, ADrawingToolAtTheViewsEdgeMovesTheViewWithoutBlocking) {
  using Type = HostEvent::Type;
  Idle(kSecond);
  const int64_t t = platform.now;
  platform.arrivals = {
      {t + 10 * kMs, Pointer(Type::Wheel, 320, 240, 0, 3)},
      {t + 20 * kMs, Pointer(Type::ButtonDown, 639, 240, 1)},
  };
  Idle(30 * kMs);
  ASSERT_FALSE(platform.views.empty());
  const ZoomView start = platform.views.back();
  const int xBefore = machine.mouse.X();
  const int restsBefore = platform.rests;
  Idle(500 * kMs);
  // Half a second at half a view a second: 160 units, 40 screen pixels; the program's
  // pointer, still under the host's at the edge, went along.
  const ZoomView moved = platform.views.back();
  EXPECT_NEAR(moved.x - start.x, 160, 4);
  EXPECT_EQ(moved.y, start.y);
  EXPECT_NEAR(machine.mouse.X() - xBefore, 40, 1);
  EXPECT_EQ(machine.mouse.Buttons(), 1);
  EXPECT_EQ(platform.rests, restsBefore);  // no idle block while the view follows
}

}  // namespace
}  // namespace pc
