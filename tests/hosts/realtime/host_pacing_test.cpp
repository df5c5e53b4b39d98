// The timing rules of the window host: frames on a fixed 60-a-second schedule that
// neither slow presents nor pacing sleeps stretch, the virtual clock level with the wall
// clock, and an idle program blocking no longer than its clock allows.
#include "hosts/realtime/host_pacing.h"

#include <gtest/gtest.h>

#include <vector>

#include "pc/core/clock.h"

namespace pc {
namespace {

constexpr int64_t kMs = 1'000'000;
constexpr int64_t kFrame = 1'000'000'000 / 60;

// A host loop polling every `poll` nanoseconds while the screen changes all the time;
// each present takes `present`. The times frames are shown.
std::vector<int64_t> Frames(int64_t poll, int64_t present, int64_t until) {
  FrameSchedule schedule(kFrame);
  std::vector<int64_t> shown;
  for (int64_t now = 0; now < until;) {
    if (schedule.Due(now)) {
      shown.push_back(now);
      schedule.Shown(now);
      now += present;
    }
    now += poll;
  }
  return shown;
}

TEST(FrameSchedule, SixtyFramesASecondWhateverAPresentCosts) {
  // Presents of 0, 3, 8 and 13 ms (what software OpenGL took at scales 1 to 3), polls
  // every 1 or 4 ms: 60 frames a second, never 50.
  for (int64_t present : {int64_t(0), 3 * kMs, 8 * kMs, 13 * kMs}) {
    for (int64_t poll : {kMs / 10, kMs, 4 * kMs}) {
      const std::vector<int64_t> shown = Frames(poll, present, 1000 * kMs);
      EXPECT_GE(shown.size(), 59u) << present << " " << poll;
      EXPECT_LE(shown.size(), 61u) << present << " " << poll;
    }
  }
}

TEST(FrameSchedule, StartsAfreshAfterAPauseInsteadOfHurrying) {
  FrameSchedule schedule(kFrame);
  ASSERT_TRUE(schedule.Due(0));
  schedule.Shown(0);
  EXPECT_FALSE(schedule.Due(kFrame - 1));
  EXPECT_TRUE(schedule.Due(kFrame));
  // Nothing changed for a second; the next change is shown at once, the one after it a
  // whole frame later, not right away to make up for the missed ones.
  const int64_t later = 1000 * kMs;
  EXPECT_TRUE(schedule.Due(later));
  schedule.Shown(later);
  EXPECT_FALSE(schedule.Due(later + kFrame - 1));
  EXPECT_EQ(schedule.Next(), later + kFrame);
  // A frame shown a little late keeps the rhythm: the next one is due on the old beat.
  schedule.Shown(later + kFrame + 2 * kMs);
  EXPECT_EQ(schedule.Next(), later + 2 * kFrame);
}

TEST(WallPace, AheadByTheVirtualTimeThatRanAhead) {
  WallPace pace(250 * kMs);
  EXPECT_EQ(pace.Ahead(1000, 5000), 0);  // the pair of times is set
  EXPECT_EQ(pace.Ahead(1000 + 10 * kMs, 5000 + 4 * kMs), 6 * kMs);
  EXPECT_EQ(pace.VirtualAt(5000 + 4 * kMs), uint64_t(1000 + 4 * kMs));
  // Behind by less than the limit: a negative answer, no waiting.
  EXPECT_EQ(pace.Ahead(1000 + 10 * kMs, 5000 + 110 * kMs), -100 * kMs);
  // Far behind (a stall): the pace starts afresh from here.
  EXPECT_EQ(pace.Ahead(1000 + 10 * kMs, 5000 + 1000 * kMs), 0);
  EXPECT_EQ(pace.Ahead(1000 + 20 * kMs, 5000 + 1000 * kMs), 10 * kMs);
  pace.Restart();
  EXPECT_FALSE(pace.Anchored());
  EXPECT_EQ(pace.Ahead(7, 9), 0);
}

TEST(IdleWatch, IdleAfterAQuietStretch) {
  IdleWatch idle(50 * kMs);
  idle.Activity(100 * kMs);
  EXPECT_FALSE(idle.Idle(149 * kMs));
  EXPECT_TRUE(idle.Idle(150 * kMs));
  idle.Activity(160 * kMs);
  EXPECT_FALSE(idle.Idle(170 * kMs));
}

TEST(IdleBlock, NoLongerThanTheCapOrTheNextWake) {
  const int64_t cap = 250 * kMs;
  EXPECT_EQ(IdleBlockBudget(0, Clock::kNever, cap), cap);
  EXPECT_EQ(IdleBlockBudget(100, 100 + 40 * kMs, cap), 40 * kMs);
  EXPECT_EQ(IdleBlockBudget(100, 100 + 400 * kMs, cap), cap);
  EXPECT_EQ(IdleBlockBudget(100, 100, cap), 0);
  EXPECT_EQ(IdleBlockBudget(100, 50, cap), 0);
}

// What the host reads from the clock: the earliest wake still ahead, forgotten once passed.
TEST(ClockWake, TheEarliestWakeStillAhead) {
  Clock clock;
  EXPECT_EQ(clock.NextWake(), Clock::kNever);
  clock.WakeBy(500);
  clock.WakeBy(300);
  clock.WakeBy(800);
  EXPECT_EQ(clock.NextWake(), 300u);
  clock.Charge(300);
  EXPECT_EQ(clock.NextWake(), Clock::kNever) << "a wake the clock reached is no longer ahead";
  clock.WakeBy(900);
  EXPECT_EQ(clock.NextWake(), 900u);
  clock.AdvanceTo(200);  // never backwards
  EXPECT_EQ(clock.Now(), 300u);
  clock.AdvanceTo(1000);
  EXPECT_EQ(clock.Now(), 1000u);
  EXPECT_EQ(clock.NextWake(), Clock::kNever);
}

}  // namespace
}  // namespace pc
