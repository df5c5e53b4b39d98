#pragma once
// The script host: no window and no wall clock. A test gives input in virtual time,
// may run checks at given moments, and the run ends when the script is exhausted and
// the program has polled idly for a while (the host then unwinds the program with
// ScriptFinished). The same script always gives the same screen, bit for bit.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "pc/core/exits.h"
#include "pc/host.h"
#include "pc/machine.h"

namespace pc {

enum class MouseButton : uint16_t { Left = 1, Right = 2, Middle = 4 };

class ScriptHost final : public Host {
 public:
  // Each call appends a step; steps run in order, a Wait delays the ones after it.
  ScriptHost& MoveTo(int x, int y);
  ScriptHost& Press(MouseButton button = MouseButton::Left);
  ScriptHost& Release(MouseButton button = MouseButton::Left);
  // Move, press, hold 50 ms, release, wait 50 ms.
  ScriptHost& Click(int x, int y, MouseButton button = MouseButton::Left);
  // Press at (x1, y1), move to (x2, y2) in `steps` moves spread over `ms`, release.
  ScriptHost& Drag(int x1, int y1, int x2, int y2, int steps = 8, uint64_t ms = 400);
  ScriptHost& Wait(uint64_t milliseconds);
  ScriptHost& KeyPress(Key key);  // one key into the BIOS buffer
  // Printable ASCII, '\r' (Enter), '\b', '\t', typed on a US keyboard one key every
  // kTypingInterval, as a person types (the BIOS buffer holds only 15 keys).
  ScriptHost& Type(const std::string& text);
  ScriptHost& Escape();
  ScriptHost& Enter();
  static constexpr uint64_t kTypingInterval = Milliseconds(30);
  ScriptHost& Check(std::function<void(Machine&)> check);  // runs at that moment
  ScriptHost& Screenshot(const std::string& pngPath);      // a PNG file (libpng)
  // Virtual time the program may poll after the last step before the run ends.
  ScriptHost& IdleLimit(uint64_t milliseconds);

  // Script time starts here (RunScripted calls it; otherwise the first poll does):
  // a step falls due its delay after the previous step ran, the first one after Start.
  void Start(Machine& machine);
  // Applies every step that is due, then ends the run once all are done and the
  // program has polled for IdleLimit after the last one.
  void Sync(Machine& machine) override;
  void Bell(Machine& machine) override;
  int Bells() const { return bells_; }
  // DOS console output made in text mode, as the bytes the program wrote (code page 437).
  void ConsoleText(Machine&, uint8_t cp437) override { console_.push_back(char(cp437)); }
  const std::string& Console() const { return console_; }
  bool Exhausted() const { return steps_.empty(); }

 private:
  struct Step {
    uint64_t delay;  // virtual nanoseconds after the previous step
    std::function<void(Machine&)> action;
  };
  ScriptHost& Add(uint64_t delay, std::function<void(Machine&)> action);

  std::deque<Step> steps_;
  uint64_t pendingDelay_ = 0;
  uint64_t lastStepAt_ = 0;
  bool started_ = false;
  uint64_t idleLimit_ = Milliseconds(2000);
  int bells_ = 0;
  std::string console_;
};

// How a program run under a script ended.
struct RunOutcome {
  bool terminated = false;  // the program called DOS terminate
  int returnCode = 0;
  bool scriptFinished = false;  // the script ran out while the program kept polling
};

// Runs `program` on `machine` with `script` as its host until it terminates or the
// script is done.
RunOutcome RunScripted(Machine& machine, ScriptHost& script,
                       const std::function<void(Machine&)>& program);

}  // namespace pc
