#pragma once
// A host folder as a fresh mount shows it to DOS: its entries under their 8.3 names or
// short aliases. Entries that would lead outside the drive (links pointing out of the
// mounted folder, dangling links) and devices, pipes and sockets do not exist.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pc/dos/dos_names.h"
#include "pc/dos/host_fs.h"

namespace pc {

struct DirEntry {
  std::string hostName;  // name in the host folder ("." and ".." for the DOS entries)
  std::string dosName;   // "PICTURE.LBM", "LONGNA~1.LBM", "." or ".."
  dosname::FcbName fcb{};
  uint8_t attributes = 0;  // directory and hidden only: sizes and times are not read
  bool IsDirectory() const;
};

// The entries of `folder` (inside the mount folder `root`), sorted by DOS name, as a
// drive mounted now names them. With `dotEntries`, "." and ".." come first, as in every
// DOS subdirectory. Empty when the folder cannot be read. Reads the names only: a folder
// of any size costs one pass over its names.
std::vector<DirEntry> ListHostDirectory(const std::filesystem::path& folder,
                                        const std::filesystem::path& root, bool dotEntries);

// A folder's names read once, with the DOS names a drive mounted on it now gives them.
struct HostFolder {
  hostfs::FolderRead read;  // which folder and when (its names went into `names`)
  dosname::FolderNames names;
};

// `folder` (inside `root`) read and named once, to list with the functions below and to
// hand to the drive mounted on the folder (DriveMount::names), which then need not read
// or name it again. Null when the folder cannot be read.
std::shared_ptr<const HostFolder> ReadHostFolder(const std::filesystem::path& folder,
                                                 const std::filesystem::path& root);
std::vector<DirEntry> ListHostDirectory(const HostFolder& folder, bool dotEntries);
// The DOS name under which such a drive shows the host file or folder `hostName`, or ""
// when it shows none.
std::string DosNameOf(const HostFolder& folder, std::string_view hostName);

}  // namespace pc
