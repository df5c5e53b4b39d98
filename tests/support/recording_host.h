#pragma once
// The host the scenario tests run a program under: the script's own, with what the
// program wrote to the console and how often it polled kept on the way.
#include <cstdint>
#include <string>

#include "pc/hosts/script_host.h"
#include "pc/machine.h"

namespace pvtest {

// Forwards the polls to the script, recording on the way the console text (code page 437
// bytes) and, while `counting`, the polls with the clock at the first and the last one.
class RecordingHost final : public pc::Host {
 public:
  explicit RecordingHost(pc::ScriptHost& script) : script_(script) {}
  void Sync(pc::Machine& machine) override {
    if (counting) {
      if (polls++ == 0) firstPollAt = machine.clock.Now();
      lastPollAt = machine.clock.Now();
    }
    script_.Sync(machine);
  }
  void Bell(pc::Machine& machine) override { script_.Bell(machine); }
  void ConsoleText(pc::Machine&, uint8_t ch) override { console.push_back(char(ch)); }
  std::string console;
  bool counting = false;
  uint64_t polls = 0, firstPollAt = 0, lastPollAt = 0;

 private:
  pc::ScriptHost& script_;
};

}  // namespace pvtest
