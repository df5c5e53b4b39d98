/*
 * Lists a host folder the way a freshly mounted drive would name it. ReadHostFolder opens and
 * reads the folder once and names its entries. The listing and lookup functions work from that
 * shared result, so a listing needs no second pass. The path form of ListHostDirectory just
 * combines the two.
 */
#include "pc/dos/host_directory.h"

#include <fcntl.h>

#include <algorithm>

#include "pc/dos/dos.h"
#include "pc/dos/folder_listing.h"
#include "pc/dos/host_fs.h"

namespace pc {
namespace fs = std::filesystem;

bool DirEntry::IsDirectory() const {
  return attributes & attr::kDirectory;
}

std::shared_ptr<const HostFolder> ReadHostFolder(const fs::path& folder, const fs::path& root) {
  std::error_code error;
  // The root is made absolute and canonical so it compares with the real paths that Inside checks
  // links against. Errors are collected in `error` rather than thrown.
  std::string rootText = fs::weakly_canonical(fs::absolute(root, error), error).string();
  hostfs::UniqueFd fd = hostfs::OpenRoot(folder.string());
  auto read = std::make_shared<HostFolder>();
  if (!fd.valid() || !hostfs::ReadFolderAt(fd.get(), rootText, read->read)) return nullptr;
  NameFolder(read->read.names, read->names);
  return read;
}

std::vector<DirEntry> ListHostDirectory(const fs::path& folder, const fs::path& root,
                                        bool dotEntries) {
  std::shared_ptr<const HostFolder> read = ReadHostFolder(folder, root);
  return read ? ListHostDirectory(*read, dotEntries) : std::vector<DirEntry>();
}

std::string DosNameOf(const HostFolder& folder, std::string_view hostName) {
  const std::string* dosName = folder.names.DosName(hostName);
  return dosName ? *dosName : std::string();
}

std::vector<DirEntry> ListHostDirectory(const HostFolder& folder, bool dotEntries) {
  std::vector<DirEntry> entries;
  // Two extra slots for the optional dot entries.
  entries.reserve(folder.names.size() + 2);
  for (const dosname::FolderNames::Name* name : folder.names.PresentNames()) {
    DirEntry entry;
    entry.hostName = name->host;
    entry.dosName = name->dos;
    entry.fcb = dosname::ToFcb(entry.dosName);
    // Only the directory and hidden tags become attributes, so a link shows as what it leads to.
    if (name->tag & entrytag::kDirectory) entry.attributes |= attr::kDirectory;
    if (name->tag & entrytag::kHidden) entry.attributes |= attr::kHidden;
    entries.push_back(std::move(entry));
  }
  std::sort(entries.begin(), entries.end(),
            [](const DirEntry& a, const DirEntry& b) { return a.dosName < b.dosName; });
  if (dotEntries) {
    DirEntry self;
    self.attributes = attr::kDirectory;
    // Copied before the names are set, so both dot entries carry just the directory attribute.
    DirEntry parent = self;
    self.hostName = self.dosName = ".";
    parent.hostName = parent.dosName = "..";
    self.fcb = dosname::ToFcb(".");
    parent.fcb = dosname::ToFcb("..");
    // Inserted after sorting, so they stay first whatever the other names are.
    entries.insert(entries.begin(), {self, parent});
  }
  return entries;
}

}  // namespace pc
