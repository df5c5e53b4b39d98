#pragma once
// A host disk that fills up under the DOS layer, where DOS's own size limit does not see
// it coming: a file-size limit on the test process (any machine), or a small tmpfs
// mounted over a folder (only where the machine lets the test mount one).
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>

namespace pc::dostest {

enum class HostFault { FileSizeLimit, SmallTmpfs };

inline const char* FaultName(HostFault fault) {
  return fault == HostFault::FileSizeLimit ? "FileSizeLimit" : "SmallTmpfs";
}

inline void PrintTo(HostFault fault, std::ostream* out) {
  *out << FaultName(fault);
}

// A host disk limit: with FileSizeLimit no file may grow past `bytes` (the test
// process's own limit, set by Arm()); with SmallTmpfs `folder` is a fresh file system of
// `bytes` in all (rounded up to whole pages), mounted at once, so files to be found there
// are written after the construction. Available() is false when the machine does not
// allow the fault; the test then skips.
class HostDiskLimit {
 public:
  HostDiskLimit(HostFault fault, const std::filesystem::path& folder, uint64_t bytes)
      : fault_(fault), folder_(folder), bytes_(bytes) {
    if (fault == HostFault::FileSizeLimit) {
      available_ = ::getrlimit(RLIMIT_FSIZE, &saved_) == 0;
    } else {
      std::string options = "size=" + std::to_string(bytes);
      available_ = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
  }
  ~HostDiskLimit() {
    if (armed_) {
      ::setrlimit(RLIMIT_FSIZE, &saved_);
      ::signal(SIGXFSZ, oldSignal_);
    }
    if (available_ && fault_ == HostFault::SmallTmpfs) ::umount2(folder_.c_str(), MNT_DETACH);
  }
  HostDiskLimit(const HostDiskLimit&) = delete;
  HostDiskLimit& operator=(const HostDiskLimit&) = delete;

  bool Available() const { return available_; }
  // From here on the file-size limit holds (a write past it fails with EFBIG).
  void Arm() {
    if (fault_ != HostFault::FileSizeLimit || !available_ || armed_) return;
    struct rlimit limit = saved_;
    limit.rlim_cur = bytes_;
    oldSignal_ = ::signal(SIGXFSZ, SIG_IGN);
    armed_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }

 private:
  HostFault fault_;
  std::filesystem::path folder_;
  uint64_t bytes_;
  bool available_ = false, armed_ = false;
  struct rlimit saved_ {};
  void (*oldSignal_)(int) = SIG_DFL;
};

}  // namespace pc::dostest
