#include "converter/host_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

#include "converter/driver_texts.h"
#include "pc/dos/host_directory.h"

namespace converter {
namespace {

namespace fs = std::filesystem;

constexpr unsigned kMaxTemporaryTries = 4096;

std::string Upper(std::string text) {
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

const char* KindOf(mode_t mode) {
  if (S_ISFIFO(mode)) return "is a named pipe";
  if (S_ISSOCK(mode)) return "is a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device";
  if (S_ISLNK(mode)) return "is a symbolic link";
  return "is not a regular file";
}

void Report(const std::string& path, const std::string& detail) {
  std::fprintf(stderr, "morvane: %s: %s\n", path.c_str(), detail.c_str());
}

}  // namespace

bool HostOutput::Locate(const std::string& path, const std::string& input) {
  asked_ = path;
  struct stat info {};
  inputKnown_ = !input.empty() && ::stat(input.c_str(), &info) == 0;
  inputDevice_ = info.st_dev;
  inputInode_ = info.st_ino;
  // A link not followed counts as located: Refusal() names it.
  return WalkPath(path, ::geteuid(), target_, unfollowedLink_) != Walk::NoFolder;
}

const char* HostOutput::Refusal(std::string& detail) const {
  if (!unfollowedLink_.empty()) {
    detail = "leads through " + unfollowedLink_ +
             ", a link of another user in a shared sticky folder; not followed";
    return kOutputLinkNotFollowed;
  }
  const int folder = target_.folder.get();
  const char* name = target_.name.c_str();
  struct stat info {};
  if (::fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0) return nullptr;  // a new file
  if (inputKnown_ && info.st_dev == inputDevice_ && info.st_ino == inputInode_) {
    detail = "is the input file";
    return kOutputIsInput;
  }
  if (S_ISDIR(info.st_mode)) {
    detail = "is a directory";
    return kOutputIsDirectory;
  }
  if (!S_ISREG(info.st_mode)) {
    detail = KindOf(info.st_mode);
    return kOutputNotRegular;
  }
  // No write bit at all counts even for root, who may write anything: that is how a
  // file is marked read-only here.
  if (::faccessat(folder, name, W_OK, 0) != 0 || (info.st_mode & 0222) == 0) {
    detail = "is read-only";
    return kOutputReadOnly;
  }
  return nullptr;
}

bool HostOutput::ReserveTemporary() {
  // The names DOS shows in the folder, and the host names as DOS would match them.
  std::set<std::string> taken;
  const fs::path& folder = target_.folderPath;
  for (const pc::DirEntry& entry : pc::ListHostDirectory(folder, folder, false)) {
    taken.insert(entry.dosName);
    taken.insert(Upper(entry.hostName));
  }
  unsigned start = unsigned(::getpid());
  for (unsigned n = 0; n < kMaxTemporaryTries; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "MV%06X.TMP", (start + n) & 0xFFFFFF);
    if (taken.count(name) != 0) continue;
    int fd = ::openat(target_.folder.get(), name,
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    ::close(fd);
    temporary_ = folder / name;
    temporaryName_ = name;
    return true;
  }
  return false;
}

const char* HostOutput::Place() {
  std::string detail;
  const char* reason = nullptr;
  // Looked up again now: the file goes where the path led at the start, and nowhere
  // else. A link made or changed meanwhile is refused, not followed.
  WalkedPath now;
  std::string link;
  Walk walk = WalkPath(asked_, ::geteuid(), now, link);
  if (walk == Walk::NoFolder) {
    detail = "its folder is no longer there";
    reason = kWriteFailed;
  } else if (walk == Walk::LinkNotFollowed || !now.SamePlace(target_)) {
    detail = "leads elsewhere than at the start (now " +
             (walk == Walk::Found ? now.Path().string() : link) + "); not replaced";
    reason = kOutputMoved;
  } else {
    reason = Refusal(detail);
  }
  const int folder = target_.folder.get();
  struct stat old {};
  if (!reason && ::fstatat(folder, target_.name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 &&
      ::fchmodat(folder, temporaryName_.c_str(), old.st_mode & 0777, 0) != 0) {
    detail = std::string("cannot keep its permissions: ") + std::strerror(errno);
    reason = kWriteFailed;
  }
  // In the folder held open: a link put at the name since the look is replaced, not
  // followed.
  if (!reason && ::renameat(folder, temporaryName_.c_str(), folder, target_.name.c_str()) != 0) {
    detail = std::string("cannot put the output in place: ") + std::strerror(errno);
    reason = kWriteFailed;
  }
  if (reason) {
    Report(asked_, detail);
    return reason;
  }
  placed_ = true;
  return nullptr;
}

void HostOutput::Discard() {
  if (placed_ || temporary_.empty()) return;
  ::unlinkat(target_.folder.get(), temporaryName_.c_str(), 0);
  temporary_.clear();
}

}  // namespace converter
