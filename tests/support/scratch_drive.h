#pragma once
// A folder of its own for a test, a benchmark or a fuzz target, to mount as a drive:
// created fresh (in /dev/shm when there is one, so benchmarks and fuzzers don't wait on
// a disk) under a name no other object or process gets, so that suites run side by side
// never share one, and removed again at the end. Header only: benchmarks and fuzz targets
// use it without linking the test framework.
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "pc/machine.h"

namespace pvtest {

// A drive on a host folder, read-write and ready.
inline pc::DriveMount Mount(char letter, const std::filesystem::path& folder) {
  pc::DriveMount mount;
  mount.letter = letter;
  mount.folder = folder;
  return mount;
}

class ScratchDrive {
 public:
  explicit ScratchDrive(std::string_view tag = "scratch") : folder_(MakeFolder(tag)) {}
  ~ScratchDrive() {
    namespace fs = std::filesystem;
    std::error_code ignored;
    // A test may have taken the owner's rights away to provoke a refusal.
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(folder_, ignored);
  }
  ScratchDrive(const ScratchDrive&) = delete;
  ScratchDrive& operator=(const ScratchDrive&) = delete;

  const std::filesystem::path& path() const { return folder_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const {
    return folder_ / name;
  }

  pc::DriveMount Mount(char letter = 'C') const { return pvtest::Mount(letter, folder_); }

  // Settings with C: on the folder; the rest as a machine starts by default.
  pc::MachineSettings Settings() const {
    pc::MachineSettings settings;
    settings.drives.push_back(Mount('C'));
    return settings;
  }
  std::unique_ptr<pc::Machine> NewMachine() const {
    return std::make_unique<pc::Machine>(Settings());
  }

 private:
  static std::filesystem::path MakeFolder(std::string_view tag) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path base =
        fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / ("pv_" + std::string(tag) + "_XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
      throw std::runtime_error("no scratch folder in " + base.string());
    return pattern;
  }

  std::filesystem::path folder_;
};

}  // namespace pvtest
