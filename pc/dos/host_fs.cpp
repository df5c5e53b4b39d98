/*
 * Gives DOS access to host files only through names taken one at a time relative to an open folder
 * descriptor. Plain names are required, and links are first opened without following. A link is
 * followed only once the real path of its target, read through /proc/self/fd, lies under the root.
 * ReadFolder lists a folder from kernel records or readdir, and Describe turns one entry into DOS
 * attributes, size and packed time. The Stamp helpers record when a folder was read, so callers
 * can tell whether it may have changed.
 */
#include "pc/dos/host_fs.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "pc/dos/dos.h"

namespace pc::hostfs {
namespace {

// A handle that only names a place; where the host has none, a read-only open does.
#ifdef O_PATH
constexpr int kPlaceOnly = O_PATH;
#else
constexpr int kPlaceOnly = O_RDONLY;
#endif

// The year is stored as an offset from 1980 in the 7 bits above bit 9 of a 16-bit date, so 1980 +
// 127 = 2107 is the last year it can hold.
constexpr int kDosEpochYear = 1980, kDosLastYear = 2107;

// A folder is held open for reading where the host allows it, so that reading its names
// again needs no open of its own; otherwise it is held as a place only.
int OpenDirectory(int at, const char* name, int flags) {
  // A folder the process may not read still opens as a place only. ReadFolder notices this when it
  // cannot rewind the handle, and opens "." instead.
  int fd = ::openat(at, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | flags);
  if (fd < 0 && errno == EACCES)
    fd = ::openat(at, name, kPlaceOnly | O_DIRECTORY | O_CLOEXEC | flags);
  return fd;
}

bool PlainName(const std::string& name) {
  // Any other name could reach past the folder held open: ".." climbs out and a slash walks
  // further.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

void StampDosTime(Description& out, time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  // Years outside the range are clamped, while month and day are kept as they are.
  int year = std::clamp(local.tm_year + 1900, kDosEpochYear, kDosLastYear);
  out.date = uint16_t((year - kDosEpochYear) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
  // Example: 2024-03-15 13:45:31 gives date 44 << 9 | 3 << 5 | 15 = 22639 and time 13 << 11 | 45
  // << 5 | 15 = 28079, with seconds kept in two-second units.
  out.time = uint16_t(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
}

// What a link in `folder` leads to, when that is a file or folder inside `root`.
bool LinkTarget(int folder, const char* name, const std::string& root, Kind& kind) {
  // Opened without O_NOFOLLOW so the link is followed; a dangling link fails here and is dropped.
  UniqueFd target(::openat(folder, name, kPlaceOnly | O_CLOEXEC));
  struct stat info {};
  if (!target.valid() || ::fstat(target.get(), &info) != 0) return false;
  if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) return false;
  if (!Inside(target.get(), root)) return false;
  kind = S_ISDIR(info.st_mode) ? Kind::Directory : Kind::File;
  return true;
}

}  // namespace

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) Reset(other.Release());
  return *this;
}

void UniqueFd::Reset(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

UniqueFd OpenRoot(const std::string& root) {
  return UniqueFd(OpenDirectory(AT_FDCWD, root.c_str(), 0));
}

std::string RealPath(int fd) {
  char link[32];
  // Linux shows each open descriptor here as a link to the object's path.
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char real[PATH_MAX];
  ssize_t length = ::readlink(link, real, sizeof real);
  // Empty when the path fills the buffer, since it may have been cut off, or when the target is
  // not an absolute path.
  if (length <= 0 || size_t(length) >= sizeof real || real[0] != '/') return {};
  return std::string(real, size_t(length));
}

bool Inside(int fd, const std::string& root) {
  std::string path = RealPath(fd);
  if (path.empty() || root.empty()) return false;
  if (path.size() < root.size() || path.compare(0, root.size(), root) != 0) return false;
  // The prefix must end at a path boundary. With root /mnt/c, both /mnt/c and /mnt/c/x are inside,
  // but /mnt/cat is not. A root ending in "/" needs no boundary check.
  return path.size() == root.size() || root.back() == '/' || path[root.size()] == '/';
}

UniqueFd OpenFolder(int folder, const std::string& name, const std::string& root) {
  if (!PlainName(name)) {
    errno = ENOENT;
    return UniqueFd();
  }
  UniqueFd fd(OpenDirectory(folder, name.c_str(), O_NOFOLLOW));
  // Any error other than those a link or a non-folder gives is returned as the host gave it.
  if (fd.valid() || (errno != ELOOP && errno != ENOTDIR)) return fd;
  struct stat info {};
  // Looked at without following, to tell a link from a plain file under the name.
  if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return UniqueFd();
  if (!S_ISLNK(info.st_mode)) {
    errno = ENOTDIR;
    return UniqueFd();
  }
  // Now followed, and kept only if it lands inside the root; otherwise it is reported as nothing
  // there.
  fd.Reset(OpenDirectory(folder, name.c_str(), 0));
  if (fd.valid() && !Inside(fd.get(), root)) {
    fd.Reset();
    errno = ENOENT;
  }
  return fd;
}

UniqueFd OpenFile(int folder, const std::string& name, int flags, const std::string& root,
                  struct stat* info) {
  // Creation goes through CreateFile, which refuses any existing name.
  if (!PlainName(name) || (flags & O_CREAT)) {
    errno = ENOENT;
    return UniqueFd();
  }
  // Emptied only once it is known to be a regular file of the drive.
  bool truncate = flags & O_TRUNC;
  // O_NONBLOCK keeps an open of a pipe from waiting before its kind is checked. O_NOCTTY keeps a
  // terminal from becoming the controlling one.
  flags = (flags & ~O_TRUNC) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  UniqueFd fd(::openat(folder, name.c_str(), flags | O_NOFOLLOW));
  if (!fd.valid()) {
    // ELOOP under O_NOFOLLOW means the name is a link; any other failure stands.
    if (errno != ELOOP) return fd;
    fd.Reset(::openat(folder, name.c_str(), flags));
    if (!fd.valid()) return fd;
    if (!Inside(fd.get(), root)) {
      fd.Reset();
      errno = ENOENT;
      return fd;
    }
  }
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
    // If fstat failed, status stays zeroed, so the error is ENOENT.
    bool folderThere = S_ISDIR(status.st_mode);
    fd.Reset();
    errno = folderThere ? EISDIR : ENOENT;
    return fd;
  }
  // Refused as the host refuses anyone else, before anything is emptied.
  if ((flags & O_ACCMODE) != O_RDONLY && NoWriteBits(status)) {
    fd.Reset();
    errno = EACCES;
    return fd;
  }
  if (truncate && status.st_size != 0) {
    if (::ftruncate(fd.get(), 0) != 0) return UniqueFd();
    status.st_size = 0;
  }
  if (info) *info = status;
  return fd;
}

UniqueFd CreateFile(int folder, const std::string& name, mode_t mode) {
  if (!PlainName(name)) {
    errno = ENOENT;
    return UniqueFd();
  }
  // O_EXCL with O_NOFOLLOW fails on any existing name, a dangling link included, so a link cannot
  // redirect the creation.
  return UniqueFd(
      ::openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
}

bool ReadFolder(int folder, const std::string& root, std::vector<HostName>& names) {
  names.clear();
  // A folder held open for reading is read from its start; one held as a place only
  // is opened for the reading.
  UniqueFd fd;
  // lseek returns the new offset, 0 on success, so any other result means the handle could not be
  // rewound.
  if (::lseek(folder, 0, SEEK_SET) != 0) {
    fd.Reset(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid()) return false;
  }
  const int dirFd = fd.valid() ? fd.get() : folder;
  auto take = [&](const char* name, unsigned char type) {
    if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) return;
    // File systems that give no kind cost one lstat per name; a name that vanished in the meantime
    // is skipped.
    if (type == DT_UNKNOWN) {
      struct stat info {};
      if (::fstatat(dirFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0) return;
      type = S_ISREG(info.st_mode)   ? DT_REG
             : S_ISDIR(info.st_mode) ? DT_DIR
             : S_ISLNK(info.st_mode) ? DT_LNK
                                     : DT_UNKNOWN;
    }
    HostName host{name, Kind::File, false};
    if (type == DT_DIR) {
      host.kind = Kind::Directory;
    } else if (type == DT_LNK) {
      host.link = true;
      // Links that lead outside the root, dangling links, and links to anything but a file or
      // folder are left out.
      if (!LinkTarget(dirFd, name, root, host.kind)) return;
    } else if (type != DT_REG) {
      return;  // devices, pipes and sockets have no DOS name
    }
    names.push_back(std::move(host));
  };
#if defined(__linux__) && defined(__GLIBC__)
  // The folder's records straight from the kernel, a buffer at a time.
  alignas(struct dirent64) char buffer[32 * 1024];
  for (;;) {
    // Each call continues where the last one stopped, and 0 marks the end. Records vary in length,
    // so each one is stepped over by its d_reclen.
    ssize_t length = ::getdents64(dirFd, buffer, sizeof buffer);
    if (length < 0) return false;
    if (length == 0) return true;
    for (ssize_t at = 0; at < length;) {
      const auto* entry = reinterpret_cast<const struct dirent64*>(buffer + at);
      take(entry->d_name, entry->d_type);
      at += entry->d_reclen;
    }
  }
#else
  // A borrowed folder is duplicated, since closedir closes the descriptor the stream was made
  // from.
  if (!fd.valid()) fd.Reset(::dup(dirFd));
  DIR* dir = fd.valid() ? ::fdopendir(fd.get()) : nullptr;
  if (!dir) return false;
  fd.Release();  // the stream owns it now
  while (const dirent* entry = ::readdir(dir)) take(entry->d_name, entry->d_type);
  ::closedir(dir);
  return true;
#endif
}

bool Describe(int folder, const std::string& name, bool listedLink, const std::string& root,
              Description& out) {
  struct stat info {};
  if (!PlainName(name) || ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
    return false;
  const bool link = S_ISLNK(info.st_mode);
  if (link != listedLink) return false;  // swapped since the folder was read
  int checkFlags = AT_SYMLINK_NOFOLLOW;
  if (link) {
    UniqueFd target(::openat(folder, name.c_str(), kPlaceOnly | O_CLOEXEC));
    if (!target.valid() || ::fstat(target.get(), &info) != 0 || !Inside(target.get(), root))
      return false;
    // Flags of 0 let faccessat follow the link, so access is checked on the target.
    checkFlags = 0;
  }
  out = Description{};
  if (S_ISDIR(info.st_mode)) {
    out.attributes = attr::kDirectory;
  } else if (S_ISREG(info.st_mode)) {
    out.attributes = attr::kArchive;
    // Read-only when no write bit is set, or when this process itself may not write the file.
    if (NoWriteBits(info) || ::faccessat(folder, name.c_str(), W_OK, checkFlags) != 0)
      out.attributes |= attr::kReadOnly;
    // Larger sizes are capped at 4294967295; folders keep size 0.
    out.size = uint32_t(std::min<uint64_t>(uint64_t(info.st_size), UINT32_MAX));
  } else {
    return false;
  }
  StampDosTime(out, info.st_mtime);
  return true;
}

bool NoWriteBits(const struct stat& info) {
  return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

Description DescribeFolder(int fd) {
  Description out;
  out.attributes = attr::kDirectory;
  struct stat info {};
  // When fstat fails, date and time stay zero.
  if (::fstat(fd, &info) == 0) StampDosTime(out, info.st_mtime);
  return out;
}

bool ReadFolderAt(int folder, const std::string& root, FolderRead& out) {
  struct stat info {};
  if (::fstat(folder, &info) != 0) return false;
  // Device and inode identify which folder the names belong to.
  out.device = info.st_dev;
  out.inode = info.st_ino;
  out.stamp = ModificationStamp(info);
  out.readAt = StampClock();  // any change from now on stamps the folder later
  return ReadFolder(folder, root, out.names);
}

Stamp ModificationStamp(const struct stat& info) {
  return {int64_t(info.st_mtim.tv_sec), int64_t(info.st_mtim.tv_nsec)};
}

// The coarse clock is used where it is defined; it is cheap to read and advances in ticks.
Stamp StampClock() {
  timespec now{};
#ifdef CLOCK_REALTIME_COARSE
  ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
#else
  ::clock_gettime(CLOCK_REALTIME, &now);
#endif
  return {int64_t(now.tv_sec), int64_t(now.tv_nsec)};
}

}  // namespace pc::hostfs
