#pragma once
// An output path looked up one name at a time from opened folders, the way the kernel
// walks a path for a file to create, with one difference: a link is followed only as the
// kernel's protected-links rule allows, whether or not that rule is switched on here. A
// link that another user planted in a shared folder (/tmp) thus cannot send what root
// writes onto a file of root's.
#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <string>

#include "pc/dos/host_fs.h"

namespace converter {

// Where a path leads: a name in a folder held open.
struct WalkedPath {
  pc::hostfs::UniqueFd folder;       // opened with O_PATH
  std::filesystem::path folderPath;  // the folder's path, without links
  std::string name;                  // the last name; "." when the path names the folder
  dev_t device = 0;                  // the folder's identity
  ino_t inode = 0;

  std::filesystem::path Path() const { return name == "." ? folderPath : folderPath / name; }
  // The same name in the same folder, whatever path led there.
  bool SamePlace(const WalkedPath& other) const {
    return device == other.device && inode == other.inode && name == other.name;
  }
};

enum class Walk {
  Found,            // `walked` is set; its name need not exist
  NoFolder,         // a folder on the way is missing or no folder, or links loop
  LinkNotFollowed,  // a link the rule does not let the user follow; `link` names it
};

// Walks `path` (relative to the working folder) for `user`. Every link, in a folder part
// or as the last name, is followed where the rule allows; a trailing slash, "." or ".."
// at the end names the folder itself.
Walk WalkPath(const std::string& path, uid_t user, WalkedPath& walked, std::string& link);

// The protected-links rule: a link in a sticky, world-writable folder is followed only by
// the link's owner, or when the link's owner is the folder's owner.
bool MayFollowLink(const struct stat& link, const struct stat& folder, uid_t user);

}  // namespace converter
