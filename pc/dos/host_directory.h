#pragma once
// A host folder as DOS sees it: its entries under their 8.3 names (or stable aliases),
// with attributes, size and DOS time stamps. Entries that would lead outside the drive
// (symbolic links pointing out of the mounted folder, dangling links) do not exist.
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
  uint8_t attributes = 0;
  uint32_t size = 0;
  uint16_t time = 0, date = 0;  // DOS packed local time
  bool IsDirectory() const;
};

// True when `path` (which must exist) resolves, links followed, inside `root`.
bool InsideRoot(const std::filesystem::path& path, const std::filesystem::path& root);

// The entries of `folder`, sorted by DOS name. With `dotEntries`, "." and ".." come first,
// as in every DOS subdirectory. Empty when the folder cannot be read.
std::vector<DirEntry> ListHostDirectory(const std::filesystem::path& folder,
                                        const std::filesystem::path& root, bool dotEntries);

// Attributes, size and time of one host object (no name fields).
DirEntry DescribeHostObject(const std::filesystem::path& path);

}  // namespace pc
