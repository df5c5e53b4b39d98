#pragma once
// Host folders and files reached only through open folders. Every path DOS uses is
// walked from the drive's root one name at a time, and each call works on the folder it
// holds open, so a folder that the host swaps for a link while a program runs can never
// lead out of the drive: a link is followed only after its target has been checked.
#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

namespace pc::hostfs {

// An owned file descriptor.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() { Reset(); }

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int Release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void Reset(int fd = -1);

 private:
  int fd_ = -1;
};

// A folder held open, or borrowed from whoever holds it (a drive's root).
class Folder {
 public:
  Folder() = default;
  static Folder Borrow(int fd) { return Folder(fd, UniqueFd()); }
  static Folder Own(UniqueFd fd) {
    int raw = fd.get();
    return Folder(raw, std::move(fd));
  }
  int fd() const { return fd_; }
  bool valid() const { return fd_ >= 0; }

 private:
  Folder(int fd, UniqueFd owned) : fd_(fd), owned_(std::move(owned)) {}
  int fd_ = -1;
  UniqueFd owned_;
};

// The mount folder itself, opened when a drive is mounted.
UniqueFd OpenRoot(const std::string& root);

// The real path of the object open on `fd` (links resolved), or "" when the host cannot
// tell.
std::string RealPath(int fd);

// True when the object open on `fd` lies in `root` (a real path, links resolved).
bool Inside(int fd, const std::string& root);

// The folder `name` in `folder`. A link is followed only when it leads to a folder
// inside `root`; otherwise, and for anything but a folder, the result is invalid, with
// errno ENOENT (nothing there) or ENOTDIR.
UniqueFd OpenFolder(int folder, const std::string& name, const std::string& root);

// The regular file `name` in `folder`, opened with `flags` (O_CREAT is not allowed: see
// CreateFile; O_TRUNC empties the file once it is known to be one of the drive's). A
// link is followed only when it leads to a regular file inside `root`. Devices, pipes
// and sockets are never opened (ENOENT), so an open never blocks. `info`, when given,
// receives the file's status.
UniqueFd OpenFile(int folder, const std::string& name, int flags, const std::string& root,
                  struct stat* info = nullptr);

// A new regular file; fails with EEXIST when anything, a link included, has the name.
UniqueFd CreateFile(int folder, const std::string& name, mode_t mode);

enum class Kind : uint8_t { File, Directory };

struct HostName {
  std::string name;
  Kind kind = Kind::File;
  bool link = false;
};

// The names in `folder` that DOS can show: regular files and folders, and links that
// lead to one of them inside `root`. The kinds come from the folder itself; only links
// (and file systems that give no kinds) cost a look each. False when the folder cannot
// be read.
bool ReadFolder(int folder, const std::string& root, std::vector<HostName>& names);

// What a directory entry shows of a host object: DOS attributes, size, time stamp.
struct Description {
  uint8_t attributes = 0;
  uint32_t size = 0;
  uint16_t time = 0, date = 0;  // DOS packed local time
};

// `name` in `folder` as it stands now, read without following a link: a name listed as
// a file or folder that has become a link since is gone, and a name listed as a link
// (`listedLink`) is described by what it opens to, only while that lies inside `root`.
// False when it is gone or no longer a file or folder of the drive.
bool Describe(int folder, const std::string& name, bool listedLink, const std::string& root,
              Description& out);

// A file nobody may write (no write permission bit at all) is read-only to DOS whoever
// runs the program, the superuser included, whom the host would let write it.
bool NoWriteBits(const struct stat& info);
// The folder open on `fd`, for the "." and ".." entries.
Description DescribeFolder(int fd);

// The time a folder's contents last changed, as the host keeps it.
struct Stamp {
  int64_t seconds = 0, nanoseconds = 0;
  bool operator==(const Stamp&) const = default;
  bool operator<(const Stamp& other) const {
    return seconds != other.seconds ? seconds < other.seconds : nanoseconds < other.nanoseconds;
  }
};
Stamp ModificationStamp(const struct stat& info);
// The clock the host stamps changes with, now.
Stamp StampClock();

// A folder's names as read at one moment: which folder, its modification time then, and
// when the reading began, so that whoever uses the names later can tell whether the
// folder may have changed since.
struct FolderRead {
  dev_t device = 0;
  ino_t inode = 0;
  Stamp stamp, readAt;
  std::vector<HostName> names;
};

// Reads the folder open on `folder`; false when it cannot be read.
bool ReadFolderAt(int folder, const std::string& root, FolderRead& out);

}  // namespace pc::hostfs
