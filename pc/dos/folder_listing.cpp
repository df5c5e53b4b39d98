/*
 * Keeps one folder's DOS naming current. Refresh reads the host names again only when the cached
 * reading may be stale, and NameFolder turns them into tagged entries. Reads go to a names set
 * shared with an earlier host reading until the first write copies it. After each reading,
 * MarkRead records the stamp and whether it can be trusted, and clears the sorted view that Sorted
 * rebuilds on demand.
 */
#include "pc/dos/folder_listing.h"

#include <algorithm>

#include "pc/dos/host_directory.h"

namespace pc {
namespace {

// File systems that keep whole seconds (or two) stamp a change made later in the same
// second alike; their folders are trusted only once that much time has passed.
constexpr int64_t kCoarseStampSeconds = 2;

// A stamp whose nanoseconds are a multiple of 1000 is taken as coming from a coarse file system,
// so the reading must have begun two seconds after it. Example: stamp {100, 0} read at {101, 500}
// gives latest {99, 500}, so it is not trusted; read at {103, 0} gives {101, 0}, so it is trusted.
bool ChangeWouldShow(const hostfs::Stamp& stamp, const hostfs::Stamp& readAt) {
  hostfs::Stamp latest = readAt;
  if (stamp.nanoseconds % 1000 == 0) latest.seconds -= kCoarseStampSeconds;
  return stamp < latest;
}

// Expects a non-empty name. A dot-named folder reached through a link gets 0x01 | 0x02 | 0x04 =
// 0x07.
uint8_t TagOf(const hostfs::HostName& name) {
  return uint8_t((name.kind == hostfs::Kind::Directory ? entrytag::kDirectory : 0) |
                 (name.name.front() == '.' ? entrytag::kHidden : 0) |
                 (name.link ? entrytag::kLink : 0));
}

}  // namespace

void NameFolder(std::vector<hostfs::HostName>& read, dosname::FolderNames& names) {
  std::vector<dosname::FolderNames::Present> present;
  present.reserve(read.size());
  for (hostfs::HostName& name : read) {
    uint8_t tag = TagOf(name);
    // The name string is moved out, which is why `read` is cleared afterwards rather than left
    // holding emptied names.
    present.push_back({std::move(name.name), tag});
  }
  read.clear();
  names.Update(present);
}

bool FolderListing::Refresh(int fd, const struct stat& info, const std::string& root,
                            uint64_t call) {
  hostfs::Stamp stamp = hostfs::ModificationStamp(info);
  // Skips the reading when the folder was read and its stamp has not moved, and either the last
  // reading ruled out a same-tick change or this same DOS call already read it with no DOS change
  // since.
  if (read_ && stamp == stamp_ && (trusted_ || (readInCall_ == call && !changed_))) return true;
  // Any change after this moment stamps the folder later than `stamp`.
  hostfs::Stamp readAt = hostfs::StampClock();
  std::vector<hostfs::HostName> names;
  if (!hostfs::ReadFolder(fd, root, names)) return false;
  // Writable copies shared names first, so the host reading handed to Seed is never altered.
  NameFolder(names, Writable());
  MarkRead(stamp, readAt);
  readInCall_ = call;
  return true;
}

void FolderListing::Seed(const std::shared_ptr<const HostFolder>& folder) {
  // The aliasing constructor keeps the whole HostFolder alive while pointing only at its names.
  shared_ = std::shared_ptr<const dosname::FolderNames>(folder, &folder->names);
  own_.reset();
  MarkRead(folder->read.stamp, folder->read.readAt);
}

dosname::FolderNames& FolderListing::Writable() {
  if (!own_) {
    own_ = shared_ ? std::make_shared<dosname::FolderNames>(*shared_)
                   : std::make_shared<dosname::FolderNames>();
    shared_.reset();
  }
  return *own_;
}

void FolderListing::MarkRead(const hostfs::Stamp& stamp, const hostfs::Stamp& readAt) {
  // A new reading can change the names the sorted view points at, so the view is rebuilt on its
  // next use.
  sortedValid_ = false;
  read_ = true;
  changed_ = false;
  stamp_ = stamp;
  trusted_ = ChangeWouldShow(stamp, readAt);
}

bool FolderListing::Find(const std::string& dosName, ListedEntry& out) const {
  // Like every reader here, this needs a prior Refresh or Seed, since names() dereferences shared_
  // when nothing is owned.
  const Name* name = names().FindDos(dosName);
  if (!name) return false;
  out.hostName = name->host;
  out.dosName = name->dos;
  out.directory = name->tag & entrytag::kDirectory;
  out.hidden = name->tag & entrytag::kHidden;
  out.link = name->tag & entrytag::kLink;
  return true;
}

const std::vector<FolderListing::SearchEntry>& FolderListing::Sorted() {
  if (!sortedValid_) {
    sorted_.clear();
    for (const Name* name : names().PresentNames()) {
      sorted_.push_back({name, dosname::ToFcb(name->dos)});
    }
    std::sort(sorted_.begin(), sorted_.end(),
              [](const SearchEntry& a, const SearchEntry& b) { return a.name->dos < b.name->dos; });
    sortedValid_ = true;
  }
  return sorted_;
}

std::string FolderListing::HostNameForNew(const dosname::TypedName& name) const {
  const std::string* last = names().LastHostName(name.dos);
  // A remembered host name is reused only while no present entry has it; otherwise, or when none
  // is remembered, the typed name is used.
  if (last && !names().FindHost(*last)) return *last;
  return name.typed;
}

}  // namespace pc
