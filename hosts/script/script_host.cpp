#include "hosts/script/script_host.h"

#include <stdexcept>
#include <utility>

#include "hosts/realtime/us_layout.h"

namespace pc {

namespace {
constexpr uint64_t kClickHoldMs = 50;
constexpr uint64_t kClickPauseMs = 50;

HostEvent PointerEvent(HostEvent::Type type, int x, int y, MouseButton button) {
  HostEvent event;
  event.type = type;
  event.x = x;
  event.y = y;
  event.button = uint16_t(button);
  return event;
}

HostEvent KeyEvent(Key key) {
  HostEvent event;
  event.type = HostEvent::Type::Key;
  event.key = key;
  return event;
}

// Script positions are screen positions already; a script makes no requests.
HostEventHandlers ScreenPositions() {
  HostEventHandlers handlers;
  handlers.toPointer = [](int x, int y) { return PointerPosition{x, y}; };
  return handlers;
}
const HostEventHandlers kScreenPositions = ScreenPositions();
}  // namespace

// --- building the script -----------------------------------------------------------------

ScriptHost& ScriptHost::Add(uint64_t delay, std::function<void(Machine&)> action) {
  steps_.push_back(Step{pendingDelay_ + delay, HostEvent{}, std::move(action)});
  pendingDelay_ = 0;
  return *this;
}

ScriptHost& ScriptHost::Give(uint64_t delay, const HostEvent& event) {
  steps_.push_back(Step{pendingDelay_ + delay, event, nullptr});
  pendingDelay_ = 0;
  return *this;
}

ScriptHost& ScriptHost::MoveTo(int x, int y) {
  return Give(0, PointerEvent(HostEvent::Type::Motion, x, y, MouseButton{}));
}

// A button goes down or up where the pointer is when the step runs (see Sync).
ScriptHost& ScriptHost::Press(MouseButton button) {
  return Give(0, PointerEvent(HostEvent::Type::ButtonDown, 0, 0, button));
}

ScriptHost& ScriptHost::Release(MouseButton button) {
  return Give(0, PointerEvent(HostEvent::Type::ButtonUp, 0, 0, button));
}

ScriptHost& ScriptHost::Click(int x, int y, MouseButton button) {
  MoveTo(x, y).Press(button);
  Wait(kClickHoldMs).Release(button);
  return Wait(kClickPauseMs);
}

ScriptHost& ScriptHost::Drag(int x1, int y1, int x2, int y2, int steps, uint64_t ms) {
  if (steps < 1) steps = 1;
  MoveTo(x1, y1).Press(MouseButton::Left);
  for (int i = 1; i <= steps; ++i) {
    // Spread the moves evenly; integer steps so every run is the same.
    uint64_t due = Milliseconds(ms) * uint64_t(i) / uint64_t(steps) -
                   Milliseconds(ms) * uint64_t(i - 1) / uint64_t(steps);
    int x = x1 + (x2 - x1) * i / steps;
    int y = y1 + (y2 - y1) * i / steps;
    Give(due, PointerEvent(HostEvent::Type::Motion, x, y, MouseButton{}));
  }
  return Release(MouseButton::Left);
}

ScriptHost& ScriptHost::Wait(uint64_t milliseconds) {
  pendingDelay_ += Milliseconds(milliseconds);
  return *this;
}

ScriptHost& ScriptHost::KeyPress(Key key) {
  return Give(0, KeyEvent(key));
}

ScriptHost& ScriptHost::Type(const std::string& text) {
  bool first = true;
  for (char c : text) {
    std::optional<Key> key = KeyForAscii(c);
    if (!key) throw std::invalid_argument("ScriptHost::Type: no key types this character");
    Give(first ? 0 : kTypingInterval, KeyEvent(*key));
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
  machine_ = &machine;
  queue_ = HostEventQueue{};
  lastStepAt_ = machine.clock.Now();
}

// A step's delay counts from the moment the previous step actually ran, not from when
// it was due: a program busy redrawing when a press falls due still sees the press
// before the release that follows it. Each step's input is delivered before the next
// step runs, so a check sees what came before it.
void ScriptHost::Sync() {
  if (!machine_) throw std::logic_error("ScriptHost::Sync before Start");
  Machine& machine = *machine_;
  const uint64_t now = machine.clock.Now();
  // The pointer as this poll leaves it: the driver's, or where a step moved it.
  PointerPosition pointer{machine.mouse.X(), machine.mouse.Y()};
  while (!steps_.empty() && now >= lastStepAt_ + steps_.front().delay) {
    Step step = std::move(steps_.front());
    steps_.pop_front();
    lastStepAt_ = now;
    if (step.action) {
      step.action(machine);
      continue;
    }
    HostEvent& event = step.event;
    if (event.type == HostEvent::Type::Motion) pointer = PointerPosition{event.x, event.y};
    if (event.type == HostEvent::Type::ButtonDown || event.type == HostEvent::Type::ButtonUp) {
      event.x = pointer.x;
      event.y = pointer.y;
    }
    queue_.Push(event);
    queue_.Deliver([&](const HostEvent& event) {
      ApplyHostEvent(machine.Ports().input, event, kScreenPositions);
    });
  }
  if (steps_.empty() && now >= lastStepAt_ + pendingDelay_ + idleLimit_) throw ScriptFinished{};
}

void ScriptHost::Bell() {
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
    machine.SetHost(previous);
    throw;
  }
  // The test inspects the machine afterwards without driving the script further.
  machine.SetHost(previous);
  return outcome;
}

}  // namespace pc
