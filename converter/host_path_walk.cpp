/*
 * Resolves an output path one name at a time, starting from folders held open with O_PATH, so each
 * step is checked in the folder it stands in. The names wait in a queue. A link's text is pushed
 * in front of the names still to walk, and an absolute link restarts at the root. The walk ends
 * with the last folder held open, its device and inode, and the last name, which need not exist;
 * SamePlace compares these.
 */
#include "converter/host_path_walk.h"

#include <fcntl.h>
#include <unistd.h>

#include <deque>
#include <system_error>
#include <vector>

namespace converter {
namespace {

namespace fs = std::filesystem;
using pc::hostfs::UniqueFd;

// Links are counted over the whole walk, not per name; going past this count ends the walk as
// NoFolder, which is how a loop of links is caught.
constexpr int kMaxLinks = 40;  // as many as the kernel follows in one path
constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

// Puts the names of `text` in front of `parts`. A trailing slash adds ".", so that the
// last name stands for the folder.
void PushParts(const std::string& text, std::deque<std::string>& parts) {
  // Empty names from doubled slashes are dropped: "a//b/" gives a, b and "." in that order, ahead
  // of the names already queued.
  std::vector<std::string> found;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('/', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) found.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  if (!text.empty() && text.back() == '/') found.push_back(".");
  parts.insert(parts.begin(), found.begin(), found.end());
}

// readlinkat truncates silently, so a result that fills the buffer is read again with twice the
// room. An error gives an empty text, and the caller refuses it.
std::string ReadLinkAt(int folder, const std::string& name) {
  std::string text(256, '\0');
  while (true) {
    ssize_t size = ::readlinkat(folder, name.c_str(), text.data(), text.size());
    if (size < 0) return {};
    if (size_t(size) < text.size()) {
      text.resize(size_t(size));
      return text;
    }
    text.resize(text.size() * 2);
  }
}

}  // namespace

bool MayFollowLink(const struct stat& link, const struct stat& folder, uid_t user) {
  if (link.st_uid == user) return true;
  // Example: a link owned by uid 1000 sits in a sticky, world-writable folder owned by uid 0, and
  // the walk is for uid 0. The link owner is not the user, and the folder owner differs from the
  // link owner, so the link is refused.
  if ((folder.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH)) return true;
  return folder.st_uid == link.st_uid;
}

Walk WalkPath(const std::string& path, uid_t user, WalkedPath& walked, std::string& link) {
  if (path.empty()) return Walk::NoFolder;
  UniqueFd folder;
  fs::path folderPath;
  auto startAt = [&](bool root) {
    std::error_code error;
    folderPath = root ? fs::path("/") : fs::current_path(error);
    folder.Reset(error ? -1 : ::open(root ? "/" : ".", kFolderFlags));
    return folder.valid();
  };
  if (!startAt(path[0] == '/')) return Walk::NoFolder;

  std::deque<std::string> parts;
  PushParts(path, parts);
  int links = 0;
  while (!parts.empty()) {
    std::string part = std::move(parts.front());
    parts.pop_front();
    const bool last = parts.empty();
    if (part == "." || part == "..") {
      if (part == "..") {
        UniqueFd up(::openat(folder.get(), "..", kFolderFlags));
        if (!up.valid()) return Walk::NoFolder;
        folder = std::move(up);
        folderPath = folderPath.parent_path();
      }
      // A ".." at the end also names the folder it reaches, not a name inside it.
      if (last) walked.name.assign(1, '.');  // the folder itself
      continue;
    }
    struct stat info {};
    if (::fstatat(folder.get(), part.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
      // The last name need not exist; what else keeps it from being created shows when
      // the file is put in place.
      if (!last) return Walk::NoFolder;
      walked.name = part;
      break;
    }
    if (S_ISLNK(info.st_mode)) {
      struct stat here {};
      if (++links > kMaxLinks || ::fstat(folder.get(), &here) != 0) return Walk::NoFolder;
      if (!MayFollowLink(info, here, user)) {
        link = (folderPath / part).string();
        return Walk::LinkNotFollowed;
      }
      std::string text = ReadLinkAt(folder.get(), part);
      if (text.empty() || (text[0] == '/' && !startAt(true))) return Walk::NoFolder;
      PushParts(text, parts);
      continue;
    }
    if (last) {
      walked.name = part;
      break;
    }
    if (!S_ISDIR(info.st_mode)) return Walk::NoFolder;
    // O_NOFOLLOW makes this open fail if a link took the folder's place after the fstatat.
    UniqueFd next(::openat(folder.get(), part.c_str(), kFolderFlags | O_NOFOLLOW));
    if (!next.valid()) return Walk::NoFolder;
    folder = std::move(next);
    folderPath /= part;
  }
  struct stat here {};
  // The identity comes from the descriptor, so it describes the folder actually held.
  if (::fstat(folder.get(), &here) != 0) return Walk::NoFolder;
  walked.folder = std::move(folder);
  walked.folderPath = folderPath;
  walked.device = here.st_dev;
  walked.inode = here.st_ino;
  return Walk::Found;
}

}  // namespace converter
