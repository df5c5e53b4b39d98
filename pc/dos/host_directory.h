#pragma once
// A host folder as a fresh mount shows it to DOS: its entries under their 8.3 names or
// short aliases. Entries that would lead outside the drive (links pointing out of the
// mounted folder, dangling links) and devices, pipes and sockets do not exist.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "pc/dos/dos_names.h"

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

}  // namespace pc
