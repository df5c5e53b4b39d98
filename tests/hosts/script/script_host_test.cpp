/*
 * Tests the scripted host, which runs a program function on a Machine while a script of waits,
 * pointer moves, button presses, checks and typed keys falls due at virtual times on the machine's
 * clock. RunScripted drives the program until it terminates or the script is exhausted and its
 * idle limit has passed, and reports which in a RunOutcome. The test programs are endless polling
 * loops, so the time bounds allow one or two polls of slack, taken from the per-call costs in
 * pc/core/costs.h. The console capture and the US key layout are checked as well.
 */
#include "hosts/script/script_host.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "hosts/realtime/us_layout.h"
#include "pc/core/costs.h"

namespace {

using pc::Milliseconds;

// A small polling program: while the left button is down it sets the byte under the
// pointer in every plane; a key ends it with that key's character as return code.
void Painter(pc::Machine& m) {
  // The loop never returns: the run ends either through the ProgramTerminated throw or when the
  // host ends it after the script.
  for (;;) {
    if (auto key = m.keyboard.KeyWaiting()) {
      m.keyboard.ReadKey();
      throw pc::ProgramTerminated{key->character};
    }
    pc::MouseState s = m.mouse.GetState();
    // 640 pixels at 8 a byte make 80 bytes a row; the pointer at (100, 100) writes offset 100 * 80
    // + 12 = 8012.
    if (s.buttons == 1) m.vga.Write(uint16_t(s.y * 80 + s.x / 8), 0xFF);
  }
}

// Each field stays empty until its change is first seen, so later polls never overwrite the first
// time.
struct Seen {
  std::optional<uint64_t> moved, pressed, released;
};

// Polls the mouse forever, noting the virtual time at which it first saw each change.
auto Watcher(Seen& seen) {
  return [&seen](pc::Machine& m) {
    for (;;) {
      pc::MouseState s = m.mouse.GetState();
      uint64_t t = m.clock.Now();
      if (!seen.moved && s.x == 10 && s.y == 20) seen.moved = t;
      if (!seen.pressed && s.buttons == 1) seen.pressed = t;
      // Requiring a press first keeps the released state at the start of the run from counting.
      if (seen.pressed && !seen.released && s.buttons == 0) seen.released = t;
    }
  };
}

TEST(ScriptHost, StepsFallDueAtTheirVirtualTimes) {
  pc::Machine machine;
  machine.mouse.Reset();
  machine.mouse.SetVerticalRange(0, 479);
  // Charging 7 ms before the run shows that script waits are measured from t0, not from clock
  // zero.
  machine.clock.Charge(Milliseconds(7));  // script time counts from the start of the run
  const uint64_t t0 = machine.clock.Now();
  pc::ScriptHost script;
  std::vector<uint64_t> checks;
  script.Wait(100).MoveTo(10, 20).Check([&](pc::Machine& m) { checks.push_back(m.clock.Now()); });
  script.Wait(250).Press().Wait(40).Release();
  script.Check([&](pc::Machine& m) { checks.push_back(m.clock.Now()); });
  Seen seen;
  pc::RunOutcome outcome = pc::RunScripted(machine, script, Watcher(seen));
  EXPECT_TRUE(outcome.scriptFinished);
  EXPECT_FALSE(outcome.terminated);
  // Each mouse poll advances the clock by this cost, so a step due at time T is seen before T plus
  // one or two polls.
  const uint64_t poll = pc::cost::kMouseCall;
  ASSERT_TRUE(seen.moved && seen.pressed && seen.released);
  EXPECT_GE(*seen.moved, t0 + Milliseconds(100));
  EXPECT_LT(*seen.moved, t0 + Milliseconds(100) + poll);
  // The press is due 100 + 250 = 350 ms after t0.
  EXPECT_GE(*seen.pressed, t0 + Milliseconds(350));
  EXPECT_LT(*seen.pressed, t0 + Milliseconds(350) + 2 * poll);
  EXPECT_GE(*seen.released - *seen.pressed, Milliseconds(40));
  EXPECT_LT(*seen.released - *seen.pressed, Milliseconds(40) + 2 * poll);
  ASSERT_EQ(checks.size(), 2u);
  EXPECT_EQ(checks[0], *seen.moved);
  EXPECT_EQ(checks[1], *seen.released);
  // The end: the default idle limit after the last step.
  EXPECT_GE(machine.clock.Now(), checks[1] + Milliseconds(2000));
  EXPECT_LT(machine.clock.Now(), checks[1] + Milliseconds(2000) + poll);
  EXPECT_TRUE(script.Exhausted());
}

TEST(ScriptHost, ABusyProgramStillSeesAPressBeforeItsRelease) {
  pc::Machine machine;
  machine.mouse.Reset();
  pc::ScriptHost script;
  script.Wait(10).Press().Wait(50).Release();
  std::vector<uint16_t> states;
  auto outcome = pc::RunScripted(machine, script, [&](pc::Machine& m) {
    for (;;) {
      states.push_back(m.mouse.GetState().buttons);
      // With 200 ms between polls, the press (due at 10 ms) and the release (due at 60 ms) are
      // both due by the second poll; the host still delivers them one per poll, in order.
      m.clock.Charge(Milliseconds(200));  // a long redraw between polls
    }
  });
  EXPECT_TRUE(outcome.scriptFinished);
  ASSERT_GE(states.size(), 3u);
  EXPECT_EQ(states[0], 0);
  EXPECT_EQ(states[1], 1);  // the press, applied late
  EXPECT_EQ(states[2], 0);  // the release, 50 ms after the press actually happened
}

TEST(ScriptHost, ChecksRunInTheMiddleOfADrag) {
  pc::Machine machine;
  machine.mouse.Reset();
  machine.mouse.SetVerticalRange(0, 479);
  pc::ScriptHost script;
  int checked = 0;
  // The button stays down from (100, 100) to (300, 100); the check runs after that move and before
  // the move to row 200, so row 100 is painted and row 200 is not yet.
  script.MoveTo(100, 100).Press().Wait(100).MoveTo(300, 100);
  script.Check([&](pc::Machine& m) {
    ++checked;
    EXPECT_EQ(m.mouse.Buttons(), 1);
    // The painter has drawn along the way so far and not beyond.
    EXPECT_EQ(m.vga.PlaneByte(0, 100 * 80 + 100 / 8), 0xFF);
    EXPECT_EQ(m.vga.PlaneByte(0, 200 * 80 + 100 / 8), 0x00);
  });
  script.Wait(100).MoveTo(100, 200).Wait(100).Release().Type("q");
  auto outcome = pc::RunScripted(machine, script, Painter);
  EXPECT_EQ(checked, 1);
  EXPECT_TRUE(outcome.terminated);
  EXPECT_EQ(outcome.returnCode, 'q');
  // The final point (100, 200) was painted, and the write shows in plane 3 as well as plane 0.
  EXPECT_EQ(machine.vga.PlaneByte(3, 200 * 80 + 100 / 8), 0xFF);
}

TEST(ScriptHost, EndsAfterTheIdleLimitWithoutSteps) {
  pc::Machine machine;
  pc::ScriptHost script;
  // No steps at all: the run ends once 300 ms of script time pass, within one keyboard poll.
  script.IdleLimit(300);
  const uint64_t start = machine.clock.Now();
  auto outcome = pc::RunScripted(machine, script, [](pc::Machine& m) {
    for (;;) m.keyboard.KeyWaiting();
  });
  EXPECT_TRUE(outcome.scriptFinished);
  EXPECT_GE(machine.clock.Now() - start, Milliseconds(300));
  EXPECT_LT(machine.clock.Now() - start, Milliseconds(300) + pc::cost::kKeyboardCall);
}

TEST(ScriptHost, AWaitAtTheEndDelaysTheIdleEnd) {
  pc::Machine machine;
  pc::ScriptHost script;
  script.IdleLimit(100).Type("a").Wait(500);
  const uint64_t start = machine.clock.Now();
  auto outcome = pc::RunScripted(machine, script, [](pc::Machine& m) {
    for (;;) m.keyboard.KeyWaiting();
  });
  EXPECT_TRUE(outcome.scriptFinished);
  // The end is the 500 ms wait after the typed key plus the 100 ms idle limit: 600 ms.
  EXPECT_GE(machine.clock.Now() - start, Milliseconds(600));
  EXPECT_LE(machine.clock.Now() - start, Milliseconds(600) + 2 * pc::cost::kKeyboardCall);
}

TEST(ScriptHost, SameScriptGivesTheSameScreen) {
  auto run = [](pc::Machine& machine) {
    machine.mouse.Reset();
    machine.mouse.SetVerticalRange(0, 479);
    pc::ScriptHost script;
    script.Drag(20, 30, 600, 400, 13, 700).Click(5, 5).Wait(33).Drag(600, 10, 40, 470, 7, 250);
    script.Press().Wait(20).MoveTo(320, 240).Release();
    return pc::RunScripted(machine, script, Painter);
  };
  pc::Machine a, b;
  auto outcomeA = run(a);
  auto outcomeB = run(b);
  EXPECT_TRUE(outcomeA.scriptFinished && outcomeB.scriptFinished);
  // Two fresh machines with the same script must agree on the clock and on every byte of all four
  // planes.
  EXPECT_EQ(a.clock.Now(), b.clock.Now());
  int painted = 0;
  // 38400 is 80 bytes a row times 480 rows.
  for (uint32_t offset = 0; offset < 38400; ++offset) {
    for (int plane = 0; plane < 4; ++plane)
      ASSERT_EQ(a.vga.PlaneByte(plane, offset), b.vga.PlaneByte(plane, offset)) << offset;
    painted += a.vga.PlaneByte(0, offset) != 0;
  }
  EXPECT_GT(painted, 20);  // the drags left a trail
}

// What DOS wrote to the console in text mode, byte for byte (code page 437), whatever the
// program drew in between; the run ends with the program's return code.
TEST(ScriptHost, KeepsTheConsoleTextUntilTheProgramEnds) {
  pc::Machine machine;
  pc::ScriptHost script;
  script.Type("x");
  const pc::RunOutcome outcome = pc::RunScripted(machine, script, [](pc::Machine& m) {
    m.video.SetMode(0x03);
    m.dos.StringOutput("Caf\x82 open.\r\n$");
    m.video.SetMode(0x12);
    // Text written in graphics mode is left out of the expected console text below, and the '$'
    // terminators are not kept.
    m.dos.StringOutput("drawing$");  // graphics mode: not the console's
    m.keyboard.ReadKey();
    m.video.SetMode(0x03);
    m.dos.CharacterOutput('B');
    m.dos.StringOutput("ye.\r\n$");
    m.dos.Terminate(7);
  });
  EXPECT_TRUE(outcome.terminated);
  EXPECT_EQ(outcome.returnCode, 7);
  EXPECT_EQ(script.Console(), "Caf\x82 open.\r\nBye.\r\n");
}

TEST(ScriptHost, TypeDeliversUsKeysAtTypingPace) {
  pc::Machine machine;
  pc::ScriptHost script;
  script.Type("Ab1!\r").Escape();
  std::vector<pc::Key> keys;
  std::vector<uint64_t> times;
  pc::RunScripted(machine, script, [&](pc::Machine& m) {
    for (;;) {
      keys.push_back(m.keyboard.ReadKey());
      times.push_back(m.clock.Now());
    }
  });
  // Each key is a scan code and a character: '1' and '!' share scan code 0x02, Enter gives 0x0D
  // and Escape 0x1B.
  const std::vector<pc::Key> expected = {{0x1E, 'A'}, {0x30, 'b'},  {0x02, '1'},
                                         {0x02, '!'}, {0x1C, 0x0D}, {0x01, 0x1B}};
  EXPECT_EQ(keys, expected);
  ASSERT_EQ(times.size(), expected.size());
  // Typed characters are spaced by at least the typing interval.
  EXPECT_GE(times[1] - times[0], pc::ScriptHost::kTypingInterval);
  EXPECT_LT(times[5] - times[4], 3 * pc::cost::kKeyboardCall);  // Escape follows Enter at once
}

TEST(UsLayout, AsciiToScanCodeAndCharacter) {
  struct Case {
    char c;
    uint8_t scan;
    uint8_t character;
  };
  const Case cases[] = {
      {'a', 0x1E, 'a'},   {'Z', 0x2C, 'Z'}, {'0', 0x0B, '0'},   {')', 0x0B, ')'},
      {'-', 0x0C, '-'},   {'_', 0x0C, '_'}, {'.', 0x34, '.'},   {'>', 0x34, '>'},
      {'\\', 0x2B, '\\'}, {'|', 0x2B, '|'}, {'`', 0x29, '`'},   {'~', 0x29, '~'},
      {'"', 0x28, '"'},   {' ', 0x39, ' '}, {'\r', 0x1C, 0x0D}, {'\b', 0x0E, 0x08},
      {'\t', 0x0F, 0x09}, {'/', 0x35, '/'}, {'?', 0x35, '?'},   {'p', 0x19, 'p'},
  };
  for (const Case& c : cases) {
    auto key = pc::KeyForAscii(c.c);
    ASSERT_TRUE(key.has_value()) << c.c;
    EXPECT_EQ(key->scan, c.scan) << c.c;
    EXPECT_EQ(key->character, c.character) << c.c;
  }
  // A control byte with no key and a byte at 0x80 both have no mapping.
  EXPECT_FALSE(pc::KeyForAscii('\x01').has_value());
  EXPECT_FALSE(pc::KeyForAscii('\x80').has_value());
}

}  // namespace
