#pragma once
// Runs palvoro on a fresh machine under a script, as a user works it, and keeps what DOS
// printed while the display was in text mode.
#include <string>

#include "paint/palvoro.h"
#include "pc/core/machine.h"
#include "pc/hosts/script_host.h"

namespace paint::testing {

// Forwards the poll to the script and records the console text (code page 437 bytes).
class RecordingHost final : public pc::Host {
 public:
  explicit RecordingHost(pc::ScriptHost& script) : script_(script) {}
  void Sync(pc::Machine& machine) override { script_.Sync(machine); }
  void Bell(pc::Machine& machine) override { script_.Bell(machine); }
  void ConsoleText(pc::Machine&, uint8_t ch) override { console.push_back(char(ch)); }
  std::string console;

 private:
  pc::ScriptHost& script_;
};

struct PalvoroRun {
  pc::RunOutcome outcome;
  std::string console;
};

inline PalvoroRun RunPalvoroScripted(pc::Machine& machine, pc::ScriptHost& script) {
  RecordingHost recorder(script);
  PalvoroRun run;
  run.outcome = pc::RunScripted(machine, script, [&](pc::Machine& m) {
    m.SetHost(&recorder);
    paint::RunPalvoro(m);
  });
  run.console = recorder.console;
  return run;
}

}  // namespace paint::testing
