#pragma once
// Shared by the DOS tests: real folders in a scratch folder mounted as drives, a machine built
// over them, and a critical-error handler that records its calls.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "tests/support/dos_error_names.h"
#include "tests/support/scratch_drive.h"

namespace pc::dostest {

namespace fs = std::filesystem;

class DosFixture : public ::testing::Test {
 protected:
  DosFixture() { fs::create_directories(cFolder); }

  static DriveMount MountOf(char letter, const fs::path& folder) {
    return pvtest::Mount(letter, folder);
  }

  // Builds the machine; by default C: is cFolder.
  Dos& Boot(std::vector<DriveMount> drives = {}) {
    if (drives.empty()) drives.push_back(MountOf('C', cFolder));
    settings.drives = drives;
    handler_ = {};  // the old machine's routine goes with it
    machine = std::make_unique<Machine>(settings);
    return machine->dos;
  }
  Dos& dos() { return machine->dos; }

  void WriteHostFile(const fs::path& path, const std::string& content) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }
  static std::string ReadHostFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Installs a recording INT 24h handler that gives `answers` in turn (the last one
  // again once they run out).
  void InstallHandler(std::vector<CriticalAction> answers = {CriticalAction::Fail}) {
    answers_ = std::move(answers);
    handler_ = dos().InstallCriticalHandler([this](const CriticalErrorInfo& info) {
      calls.push_back(info);
      size_t i = std::min(calls.size() - 1, answers_.size() - 1);
      if (onCall) onCall(info);
      return answers_[i];
    });
  }

  pvtest::ScratchDrive scratch{"dos_test"};
  const fs::path root = scratch.path(), cFolder = root / "c";
  MachineSettings settings;
  std::unique_ptr<Machine> machine;
  std::vector<CriticalErrorInfo> calls;
  std::function<void(const CriticalErrorInfo&)> onCall;

 private:
  std::vector<CriticalAction> answers_;
  CriticalRegistration handler_;  // last: goes before the machine and what it records into
};

}  // namespace pc::dostest
