// How the tools feel at the machine's period pacing, in virtual time: a short press on
// a scroll arrow moves one step, a held one about eight steps a second, and the pen
// samples the pointer many times per displayed frame. The measurements are printed and
// recorded as test properties.
#include <gtest/gtest.h>

#include <cstdio>

#include "paint/palvoro.h"
#include "tests/paint/tools_support.h"

namespace {

using paint::ToolId;
using namespace paint::testing;

constexpr double kNsPerSecond = 1e9;

class Feel : public ToolScenario {
 protected:
  void Report(const char* key, double value) {
    RecordProperty(key, std::to_string(value));
    std::printf("  %s = %.2f\n", key, value);
  }
};

// Steps taken by a press of each length on ScrollDown from row 0: every press that ends
// before the second step is due moves one step.
TEST_F(Feel, AShortPressOnAnArrowMovesOneStep) {
  struct Press {
    uint64_t holdMs;
    int steps;
  } const presses[] = {{50, 1}, {100, 1}, {150, 1}, {200, 1}, {250, 1}};
  for (const Press& press : presses) {
    script = pc::ScriptHost();
    OpenEditorOnViewPattern();
    const Spot at = kToolSpots[int(ToolId::ScrollDown)];
    script.MoveTo(at.x, at.y).Press().Wait(press.holdMs).Release().Wait(500);
    View view{};
    script.Check([&](pc::Machine& m) { view = ReadView(m); });
    Run();
    Report(("steps_after_press_ms_" + std::to_string(press.holdMs)).c_str(), view.row / 8.0);
    EXPECT_EQ(view.row, 8 * press.steps) << "held " << press.holdMs << " ms";
  }
}

// Held from row 0 to the limit: the time of each step from the press.
TEST_F(Feel, AHeldArrowMovesAboutEightStepsASecond) {
  OpenEditorOnViewPattern();
  const Spot at = kToolSpots[int(ToolId::ScrollDown)];
  uint64_t pressedAt = 0;
  std::vector<uint64_t> stepAt;
  int lastRow = 0;
  script.MoveTo(at.x, at.y).Press().Check([&](pc::Machine& m) { pressedAt = m.clock.Now(); });
  for (int i = 0; i < 1500; ++i) {
    script.Wait(1).Check([&](pc::Machine& m) {
      const int row = ReadView(m).row;
      if (row != lastRow) stepAt.push_back(m.clock.Now());
      lastRow = row;
    });
  }
  script.Release().Wait(300);
  Run();
  ASSERT_EQ(stepAt.size(), 7u);
  const double first = double(stepAt.front() - pressedAt) / kNsPerSecond;
  const double rate = 6.0 / (double(stepAt.back() - stepAt.front()) / kNsPerSecond);
  Report("first_step_after_s", first);
  Report("held_steps_per_second", rate);
  // Not sooner than one redraw of the drawing area, and soon enough to feel like an answer.
  EXPECT_GE(first, 0.1);
  EXPECT_LE(first, 0.5);
  EXPECT_GE(rate, 6.0);
  EXPECT_LE(rate, 11.0);
}

// A freehand stroke with the pointer moving every millisecond: polls, and so pen
// passes (four polls each), per second of the stroke.
TEST_F(Feel, ThePenSamplesThePointerOften) {
  OpenBlankEditor();
  ChooseTool(ToolId::Freehand);
  RecordingHost counter(script);
  script.Check([&](pc::Machine&) { counter.counting = true; });
  script.Drag(100, 100, 500, 300, 1000, 1000);
  script.Check([&](pc::Machine&) { counter.counting = false; });
  script.Wait(200);
  uint8_t end = 99;
  // The last move arrives with the release and is not drawn; the one before it is.
  script.Check([&](pc::Machine& m) { end = ScreenPixel(m, 499, 299); });
  machine = std::make_unique<pc::Machine>(settings);
  pc::RunScripted(*machine, script, [&](pc::Machine& m) {
    m.SetHost(&counter);
    paint::RunPalvoro(m);
  });
  ASSERT_EQ(end, 0);  // the stroke was drawn, in colour 0
  ASSERT_GT(counter.lastPollAt, counter.firstPollAt);
  const double seconds = double(counter.lastPollAt - counter.firstPollAt) / kNsPerSecond;
  const double passes = double(counter.polls) / 4.0 / seconds;
  Report("stroke_seconds", seconds);
  Report("pen_passes_per_second", passes);
  // The polls counted are those of the one-second stroke, and no others.
  EXPECT_GE(seconds, 0.99);
  EXPECT_LE(seconds, 1.1);
  EXPECT_GT(passes, 60.0);  // more than one sample per displayed frame
}

}  // namespace
