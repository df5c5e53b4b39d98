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

// Forwards to the script and counts the input polls, with the clock at the first and
// the last one of a window that a test opens and closes.
class PollCounter final : public pc::Host {
 public:
  explicit PollCounter(pc::ScriptHost& script) : script_(script) {}
  void Sync(pc::Machine& machine) override {
    if (counting) {
      if (polls++ == 0) firstAt = machine.clock.Now();
      lastAt = machine.clock.Now();
    }
    script_.Sync(machine);
  }
  void Bell(pc::Machine& machine) override { script_.Bell(machine); }
  bool counting = false;
  uint64_t polls = 0, firstAt = 0, lastAt = 0;

 private:
  pc::ScriptHost& script_;
};

class Feel : public ToolScenario {
 protected:
  void Report(const char* key, double value) {
    RecordProperty(key, std::to_string(value));
    std::printf("  %s = %.2f\n", key, value);
  }
};

// Steps taken by a press of each length on ScrollDown from row 0.
TEST_F(Feel, AShortPressOnAnArrowMovesOneStep) {
  const uint64_t holds[] = {50, 100, 150, 200, 250};
  for (uint64_t hold : holds) {
    script = pc::ScriptHost();
    OpenEditorOnViewPattern();
    const Spot at = kToolSpots[int(ToolId::ScrollDown)];
    script.MoveTo(at.x, at.y).Press().Wait(hold).Release().Wait(500);
    View view{};
    script.Check([&](pc::Machine& m) { view = ReadView(m); });
    Run();
    Report(("steps_after_press_ms_" + std::to_string(hold)).c_str(), view.row / 8.0);
    if (hold <= 150) {
      EXPECT_EQ(view.row, 8) << "held " << hold << " ms";
    }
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
  EXPECT_GE(rate, 6.0);
  EXPECT_LE(rate, 11.0);
}

// A freehand stroke with the pointer moving every millisecond: polls, and so pen
// passes (four polls each), per second of the stroke.
TEST_F(Feel, ThePenSamplesThePointerOften) {
  OpenBlankEditor();
  ChooseTool(ToolId::Freehand);
  PollCounter counter(script);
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
  ASSERT_GT(counter.lastAt, counter.firstAt);
  const double seconds = double(counter.lastAt - counter.firstAt) / kNsPerSecond;
  const double passes = double(counter.polls) / 4.0 / seconds;
  Report("stroke_seconds", seconds);
  Report("pen_passes_per_second", passes);
  EXPECT_GT(passes, 60.0);  // more than one sample per displayed frame
}

}  // namespace
