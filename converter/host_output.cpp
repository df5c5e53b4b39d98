#include "converter/host_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <system_error>

#include "converter/driver_texts.h"
#include "pc/dos/host_directory.h"

namespace converter {
namespace {

namespace fs = std::filesystem;

constexpr int kMaxLinks = 40;  // as many as the kernel follows in one path
constexpr unsigned kMaxTemporaryTries = 4096;

std::string Upper(std::string text) {
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Where `path` leads: links followed to the path they finally name, which need not
// exist but must stand in an existing folder; folder parts without links.
bool ResolveTarget(const std::string& path, fs::path& target) {
  if (path.empty()) return false;
  std::error_code error;
  fs::path current = fs::absolute(path, error);
  if (error) return false;
  for (int hops = 0; hops <= kMaxLinks; ++hops) {
    fs::path name = current.filename();
    if (name.empty() || name == "." || name == "..") {
      // "dir/", "." and ".." name a folder, if anything.
      target = fs::canonical(current, error);
      return !error;
    }
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
      fs::path folder = fs::canonical(current.parent_path(), error);
      if (error || !fs::is_directory(folder, error)) return false;
      target = folder / name;
      return true;
    }
    fs::path link = fs::read_symlink(current, error);
    if (error) return false;
    current = link.is_absolute() ? link : current.parent_path() / link;
  }
  return false;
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

bool HostOutput::Locate(const std::string& path) {
  asked_ = path;
  if (!ResolveTarget(path, target_)) return false;
  folder_ = target_.parent_path();
  return true;
}

const char* HostOutput::Refusal(std::string& detail) const {
  struct stat info {};
  if (::lstat(target_.c_str(), &info) != 0) return nullptr;  // a new file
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
  if (::access(target_.c_str(), W_OK) != 0 || (info.st_mode & 0222) == 0) {
    detail = "is read-only";
    return kOutputReadOnly;
  }
  return nullptr;
}

bool HostOutput::ReserveTemporary() {
  // The names DOS shows in the folder, and the host names as DOS would match them.
  std::set<std::string> taken;
  for (const pc::DirEntry& entry : pc::ListHostDirectory(folder_, folder_, false)) {
    taken.insert(entry.dosName);
    taken.insert(Upper(entry.hostName));
  }
  unsigned start = unsigned(::getpid());
  for (unsigned n = 0; n < kMaxTemporaryTries; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "MV%06X.TMP", (start + n) & 0xFFFFFF);
    if (taken.count(name) != 0) continue;
    fs::path path = folder_ / name;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    ::close(fd);
    temporary_ = path;
    temporaryName_ = name;
    return true;
  }
  return false;
}

const char* HostOutput::Place() {
  std::string detail;
  const char* reason = nullptr;
  // Looked at again now: what stands there at the moment of the rename counts.
  if (!ResolveTarget(asked_, target_)) {
    detail = "its folder is no longer there";
    reason = kWriteFailed;
  } else {
    reason = Refusal(detail);
  }
  struct stat old {};
  if (!reason && ::lstat(target_.c_str(), &old) == 0 &&
      ::chmod(temporary_.c_str(), old.st_mode & 0777) != 0) {
    detail = std::string("cannot keep its permissions: ") + std::strerror(errno);
    reason = kWriteFailed;
  }
  if (!reason && ::rename(temporary_.c_str(), target_.c_str()) != 0) {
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
  ::unlink(temporary_.c_str());
  temporary_.clear();
}

}  // namespace converter
