#include "pc/dos/host_directory.h"

#include <fcntl.h>

#include <algorithm>

#include "pc/dos/dos.h"
#include "pc/dos/host_fs.h"

namespace pc {
namespace fs = std::filesystem;

bool DirEntry::IsDirectory() const {
  return attributes & attr::kDirectory;
}

std::vector<DirEntry> ListHostDirectory(const fs::path& folder, const fs::path& root,
                                        bool dotEntries) {
  std::vector<DirEntry> entries;
  std::error_code error;
  std::string rootText = fs::weakly_canonical(fs::absolute(root, error), error).string();
  hostfs::UniqueFd fd = hostfs::OpenRoot(folder.string());
  std::vector<hostfs::HostName> names;
  if (!fd.valid() || !hostfs::ReadFolder(fd.get(), rootText, names)) return entries;
  std::vector<std::string> hostNames;
  for (const hostfs::HostName& name : names) hostNames.push_back(name.name);
  std::vector<std::string> dosNames = dosname::AssignDosNames(hostNames);
  for (size_t i = 0; i < names.size(); ++i) {
    DirEntry entry;
    entry.hostName = names[i].name;
    entry.dosName = dosNames[i];
    entry.fcb = dosname::ToFcb(entry.dosName);
    if (names[i].kind == hostfs::Kind::Directory) entry.attributes |= attr::kDirectory;
    if (entry.hostName.front() == '.') entry.attributes |= attr::kHidden;
    entries.push_back(std::move(entry));
  }
  std::sort(entries.begin(), entries.end(),
            [](const DirEntry& a, const DirEntry& b) { return a.dosName < b.dosName; });
  if (dotEntries) {
    DirEntry self;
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
