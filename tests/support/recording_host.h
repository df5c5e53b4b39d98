#pragma once
// The host the tests run code under. It forwards the polls and the bell to a script when
// it has one, runs `onSync` at every poll, and records on the way what the machine told
// it: the polls, the bells, the console text and the drives of the files DOS closed.
#include <cstdint>
#include <functional>
#include <string>

#include "hosts/script/script_host.h"
#include "pc/machine.h"

namespace pvtest {

class RecordingHost final : public pc::Host {
 public:
  RecordingHost() = default;
  explicit RecordingHost(pc::ScriptHost& script) : script_(&script) {}

  void Sync(pc::Machine& machine) override {
    ++syncs;
    if (counting) {
      if (polls++ == 0) firstPollAt = machine.clock.Now();
      lastPollAt = machine.clock.Now();
    }
    if (onSync) onSync(machine, syncs);
    if (script_) script_->Sync(machine);
  }
  void Bell(pc::Machine& machine) override {
    ++bells;
    if (script_) script_->Bell(machine);
  }
  void ConsoleText(pc::Machine&, uint8_t ch) override { console.push_back(char(ch)); }
  void FileClosed(pc::Machine& machine, char drive) override {
    closedDrives.push_back(drive);
    if (onFileClosed) onFileClosed(machine, drive);
  }

  // Run at every poll (with its number, from 1) and after every file close.
  std::function<void(pc::Machine&, int)> onSync;
  std::function<void(pc::Machine&, char)> onFileClosed;

  int syncs = 0;
  int bells = 0;
  std::string console;       // code page 437 bytes, as DOS wrote them
  std::string closedDrives;  // one letter per file close
  // While `counting`: the polls, with the clock at the first and at the last one.
  bool counting = false;
  uint64_t polls = 0, firstPollAt = 0, lastPollAt = 0;

 private:
  pc::ScriptHost* script_ = nullptr;
};

}  // namespace pvtest
