#include "pc/dos/host_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>

#include "pc/dos/dos.h"

namespace pc {
namespace fs = std::filesystem;
namespace {

constexpr int kDosEpochYear = 1980, kDosLastYear = 2107;

void SetTimeStamp(DirEntry& entry, time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  int year = std::clamp(local.tm_year + 1900, kDosEpochYear, kDosLastYear);
  entry.date = uint16_t((year - kDosEpochYear) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
  entry.time = uint16_t(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
}

// Fills the fields that stat gives; false for objects DOS has no name for (devices,
// pipes, sockets, dangling links): they are never shown, never opened.
bool Describe(const fs::path& path, DirEntry& entry) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;
  if (S_ISDIR(info.st_mode)) {
    entry.attributes = attr::kDirectory;
  } else if (S_ISREG(info.st_mode)) {
    entry.attributes = attr::kArchive;
    if (::access(path.c_str(), W_OK) != 0) entry.attributes |= attr::kReadOnly;
    entry.size = uint32_t(std::min<uint64_t>(uint64_t(info.st_size), UINT32_MAX));
  } else {
    return false;
  }
  SetTimeStamp(entry, info.st_mtime);
  return true;
}

}  // namespace

bool DirEntry::IsDirectory() const {
  return attributes & attr::kDirectory;
}

bool InsideRoot(const fs::path& path, const fs::path& root) {
  std::error_code error;
  fs::path real = fs::canonical(path, error);
  if (error) return false;
  auto [rootEnd, realAt] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
  return rootEnd == root.end();
}

DirEntry DescribeHostObject(const fs::path& path) {
  DirEntry entry;
  Describe(path, entry);
  return entry;
}

std::vector<DirEntry> ListHostDirectory(const fs::path& folder, const fs::path& root,
                                        bool dotEntries) {
  std::vector<DirEntry> entries;
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const fs::directory_entry& hostEntry = *it;
    std::error_code linkError;
    if (hostEntry.is_symlink(linkError) && !InsideRoot(hostEntry.path(), root)) continue;
    DirEntry entry;
    if (!Describe(hostEntry.path(), entry)) continue;
    entry.hostName = hostEntry.path().filename().string();
    if (entry.hostName.front() == '.') entry.attributes |= attr::kHidden;
    names.push_back(entry.hostName);
    entries.push_back(std::move(entry));
  }
  std::vector<std::string> dosNames = dosname::AssignDosNames(names);
  for (size_t i = 0; i < entries.size(); ++i) {
    entries[i].dosName = dosNames[i];
    entries[i].fcb = dosname::ToFcb(dosNames[i]);
  }
  std::sort(entries.begin(), entries.end(),
            [](const DirEntry& a, const DirEntry& b) { return a.dosName < b.dosName; });
  if (dotEntries) {
    DirEntry self = DescribeHostObject(folder);
    self.attributes = attr::kDirectory;
    DirEntry parent = self;
    self.hostName = self.dosName = ".";
    parent.hostName = parent.dosName = "..";
    self.fcb = dosname::ToFcb(".");
    parent.fcb = dosname::ToFcb("..");
    entries.insert(entries.begin(), {self, parent});
  }
  return entries;
}

}  // namespace pc
