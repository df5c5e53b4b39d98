#include "pc/dos/folder_listing.h"

#include <algorithm>

namespace pc {
namespace {

// File systems that keep whole seconds (or two) stamp a change made later in the same
// second alike; their folders are trusted only once that much time has passed.
constexpr int64_t kCoarseStampSeconds = 2;

bool ChangeWouldShow(const hostfs::Stamp& stamp, const hostfs::Stamp& readAt) {
  hostfs::Stamp latest = readAt;
  if (stamp.nanoseconds % 1000 == 0) latest.seconds -= kCoarseStampSeconds;
  return stamp < latest;
}

}  // namespace

bool FolderListing::Refresh(int fd, const struct stat& info, const std::string& root) {
  hostfs::Stamp stamp = hostfs::ModificationStamp(info);
  if (read_ && trusted_ && stamp == stamp_) return true;
  // Any change after this moment stamps the folder later than `stamp`.
  hostfs::Stamp readAt = hostfs::StampClock();
  std::vector<hostfs::HostName> names;
  if (!hostfs::ReadFolder(fd, root, names)) return false;
  std::vector<std::string> hostNames;
  hostNames.reserve(names.size());
  for (const hostfs::HostName& name : names) hostNames.push_back(name.name);
  names_.Update(hostNames);

  entries_.clear();
  entries_.reserve(names.size());
  for (hostfs::HostName& name : names) {
    ListedEntry entry;
    entry.dosName = *names_.DosName(name.name);
    entry.fcb = dosname::ToFcb(entry.dosName);
    entry.directory = name.kind == hostfs::Kind::Directory;
    entry.hidden = name.name.front() == '.';
    entry.link = name.link;
    entry.hostName = std::move(name.name);
    std::string key = entry.dosName;
    entries_.emplace(std::move(key), std::move(entry));
  }
  sortedValid_ = false;
  read_ = true;
  stamp_ = stamp;
  trusted_ = ChangeWouldShow(stamp, readAt);
  return true;
}

const ListedEntry* FolderListing::Find(const std::string& dosName) const {
  auto found = entries_.find(dosName);
  return found == entries_.end() ? nullptr : &found->second;
}

const std::vector<const ListedEntry*>& FolderListing::Sorted() {
  if (!sortedValid_) {
    sorted_.clear();
    sorted_.reserve(entries_.size());
    for (const auto& [dosName, entry] : entries_) sorted_.push_back(&entry);
    std::sort(sorted_.begin(), sorted_.end(),
              [](const ListedEntry* a, const ListedEntry* b) { return a->dosName < b->dosName; });
    sortedValid_ = true;
  }
  return sorted_;
}

std::string FolderListing::HostNameForNew(const dosname::TypedName& name) const {
  const std::string* last = names_.LastHostName(name.dos);
  if (last && !names_.DosName(*last)) return *last;
  return name.typed;
}

}  // namespace pc
