/*
 * Builds a queue of timed input and check steps through chained calls, then plays them back as the
 * machine polls its host. Waits accumulate in pendingDelay_ and are folded into the next step
 * added, so each step's delay counts from the step before it. Sync runs the steps that are due and
 * ends the run by throwing ScriptFinished. RunScripted installs the script as host, turns the ways
 * a run ends into a RunOutcome and puts the previous host back.
 */
#include "hosts/script/script_host.h"

#include <stdexcept>
#include <utility>

#include "hosts/realtime/us_layout.h"

namespace pc {

namespace {
constexpr uint64_t kClickHoldMs = 50;
constexpr uint64_t kClickPauseMs = 50;
}  // namespace

// --- building the script -----------------------------------------------------------------

ScriptHost& ScriptHost::Add(uint64_t delay, std::function<void(Machine&)> action) {
  // delay is already in clock units, since callers apply Milliseconds, not in milliseconds.
  steps_.push_back(Step{pendingDelay_ + delay, std::move(action)});
  pendingDelay_ = 0;
  return *this;
}

ScriptHost& ScriptHost::MoveTo(int x, int y) {
  return Add(0, [x, y](Machine& m) { m.mouse.HostMove(x, y); });
}

ScriptHost& ScriptHost::Press(MouseButton button) {
  return Add(0, [button](Machine& m) {
    // The bit is ORed into the buttons held when the step runs, so pressing Right while Left is
    // down keeps both.
    m.mouse.HostButtons(uint16_t(m.mouse.Buttons() | uint16_t(button)));
  });
}

ScriptHost& ScriptHost::Release(MouseButton button) {
  return Add(0, [button](Machine& m) {
    m.mouse.HostButtons(uint16_t(m.mouse.Buttons() & ~uint16_t(button)));
  });
}

ScriptHost& ScriptHost::Click(int x, int y, MouseButton button) {
  MoveTo(x, y).Press(button);
  Wait(kClickHoldMs).Release(button);
  // The closing pause becomes pending delay for whichever step comes next.
  return Wait(kClickPauseMs);
}

ScriptHost& ScriptHost::Drag(int x1, int y1, int x2, int y2, int steps, uint64_t ms) {
  if (steps < 1) steps = 1;
  MoveTo(x1, y1).Press(MouseButton::Left);
  for (int i = 1; i <= steps; ++i) {
    // Spread the moves evenly; integer steps so every run is the same.
    uint64_t due = Milliseconds(ms) * uint64_t(i) / uint64_t(steps) -
                   Milliseconds(ms) * uint64_t(i - 1) / uint64_t(steps);
    // The last move, where i equals steps, lands exactly on (x2, y2).
    int x = x1 + (x2 - x1) * i / steps;
    int y = y1 + (y2 - y1) * i / steps;
    Add(due, [x, y](Machine& m) { m.mouse.HostMove(x, y); });
  }
  return Release(MouseButton::Left);
}

ScriptHost& ScriptHost::Wait(uint64_t milliseconds) {
  pendingDelay_ += Milliseconds(milliseconds);
  return *this;
}

ScriptHost& ScriptHost::KeyPress(Key key) {
  return Add(0, [key](Machine& m) { m.keyboard.Push(key); });
}

ScriptHost& ScriptHost::Type(const std::string& text) {
  bool first = true;
  for (char c : text) {
    std::optional<Key> key = KeyForAscii(c);
    if (!key) throw std::invalid_argument("ScriptHost::Type: no key types this character");
    // The first key takes only the pending Wait time; each later one comes kTypingInterval after
    // the previous.
    Add(first ? 0 : kTypingInterval, [k = *key](Machine& m) { m.keyboard.Push(k); });
    first = false;
  }
  return *this;
}

ScriptHost& ScriptHost::Escape() {
  return KeyPress(Key{scan::kEscape, ascii::kEscape});
}
ScriptHost& ScriptHost::Enter() {
  return KeyPress(Key{scan::kEnter, ascii::kEnter});
}

ScriptHost& ScriptHost::Check(std::function<void(Machine&)> check) {
  return Add(0, std::move(check));
}

ScriptHost& ScriptHost::IdleLimit(uint64_t milliseconds) {
  idleLimit_ = Milliseconds(milliseconds);
  return *this;
}

// --- running -----------------------------------------------------------------------------

void ScriptHost::Start(Machine& machine) {
  started_ = true;
  // The first step's delay counts from here.
  lastStepAt_ = machine.clock.Now();
}

// A step's delay counts from the moment the previous step actually ran, not from when
// it was due: a program busy redrawing when a press falls due still sees the press
// before the release that follows it.
void ScriptHost::Sync(Machine& machine) {
  if (!started_) Start(machine);
  uint64_t now = machine.clock.Now();
  // Steps that are due at the same moment all run in one Sync, in order.
  while (!steps_.empty() && now >= lastStepAt_ + steps_.front().delay) {
    Step step = std::move(steps_.front());
    steps_.pop_front();
    lastStepAt_ = now;
    step.action(machine);
  }
  // A Wait after the last step lengthens the idle time before the run ends.
  if (steps_.empty() && now >= lastStepAt_ + pendingDelay_ + idleLimit_) throw ScriptFinished{};
}

void ScriptHost::Bell(Machine&) {
  ++bells_;
}

RunOutcome RunScripted(Machine& machine, ScriptHost& script,
                       const std::function<void(Machine&)>& program) {
  Host* previous = &machine.host();
  machine.SetHost(&script);
  script.Start(machine);
  RunOutcome outcome;
  try {
    program(machine);
  } catch (const ProgramTerminated& end) {
    outcome.terminated = true;
    outcome.returnCode = end.returnCode;
  } catch (const ScriptFinished&) {
    outcome.scriptFinished = true;
  } catch (...) {
    // Any other exception, such as one thrown by a Check, still gets the previous host restored
    // before it propagates.
    machine.SetHost(previous);
    throw;
  }
  // The test inspects the machine afterwards without driving the script further.
  machine.SetHost(previous);
  return outcome;
}

}  // namespace pc
