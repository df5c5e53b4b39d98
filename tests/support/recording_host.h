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

  void Sync() override {
    ++syncs;
    if (counting && script_) {
      if (polls++ == 0) firstPollAt = script_->Now();
      lastPollAt = script_->Now();
    }
    if (onSync) onSync(syncs);
    if (script_) script_->Sync();
  }
  void Bell() override {
    ++bells;
    if (script_) script_->Bell();
  }
  void ConsoleText(uint8_t ch) override { console.push_back(char(ch)); }
  void FileClosed(char drive) override {
    closedDrives.push_back(drive);
    if (onFileClosed) onFileClosed(drive);
  }

  // Run at every poll (with its number, from 1) and after every file close.
  std::function<void(int)> onSync;
  std::function<void(char)> onFileClosed;

  int syncs = 0;
  int bells = 0;
  std::string console;       // code page 437 bytes, as DOS wrote them
  std::string closedDrives;  // one letter per file close
  // While `counting` (with a script): the polls, with the clock at the first and at the
  // last one.
  bool counting = false;
  uint64_t polls = 0, firstPollAt = 0, lastPollAt = 0;

 private:
  pc::ScriptHost* script_ = nullptr;
};

}  // namespace pvtest
