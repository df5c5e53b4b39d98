#pragma once
// A machine whose drive C: is a fresh folder of its own (in /dev/shm when there is one,
// so benchmarks and fuzzers don't wait on a disk), removed again at the end. Header
// only: benchmarks and fuzz targets use it without linking the test framework.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "pc/core/machine.h"

namespace pvtest {

class ScratchDrive {
 public:
  explicit ScratchDrive(const std::string& tag) {
    namespace fs = std::filesystem;
    fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    folder = base / ("pv_" + tag + "_" + std::to_string(::getpid()));
    fs::create_directories(folder);
  }
  ~ScratchDrive() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  ScratchDrive(const ScratchDrive&) = delete;
  ScratchDrive& operator=(const ScratchDrive&) = delete;

  // Settings with C: on the folder; the rest as a machine starts by default.
  pc::MachineSettings Settings() const {
    pc::MachineSettings settings;
    pc::DriveMount c;
    c.letter = 'C';
    c.folder = folder;
    settings.drives.push_back(c);
    return settings;
  }
  std::unique_ptr<pc::Machine> NewMachine() const {
    return std::make_unique<pc::Machine>(Settings());
  }

  std::filesystem::path folder;
};

}  // namespace pvtest
