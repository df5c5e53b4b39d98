#pragma once
// One host folder as DOS sees it, kept for the life of a mount: its entries under their
// DOS names (aliases that never change meaning), read with one pass over the folder's
// names and read again only when the folder has changed since: DOS's own changes mark
// it, the host's show in the folder's modification time.
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "pc/dos/dos_names.h"
#include "pc/dos/host_fs.h"

namespace pc {

// An entry of a folder, as a path resolved to it.
struct ListedEntry {
  std::string hostName;  // in the host folder
  std::string dosName;   // "PICTURE.LBM", "LONGNA~1.LBM"
  bool directory = false;
  bool hidden = false;  // host dot-files
  bool link = false;    // a link to a file or folder inside the drive
};

// What the tag of a folder's name says about the entry.
namespace entrytag {
constexpr uint8_t kDirectory = 0x01, kHidden = 0x02, kLink = 0x04;
}

struct HostFolder;

// Brings `names` to the host names read from a folder, tagged as above (the names read
// are taken).
void NameFolder(std::vector<hostfs::HostName>& read, dosname::FolderNames& names);

class FolderListing {
 public:
  using Name = dosname::FolderNames::Name;

  // Brings the listing up to date with the folder open on `fd`, whose fstat is `info`.
  // The folder is read again when it was never read, when DOS changed it, when its
  // modification time moved, or when the last read could not rule out a change in the
  // same tick of the host's clock. False when the folder cannot be read.
  // A listing read during DOS call `call` is not read again in the same call.
  bool Refresh(int fd, const struct stat& info, const std::string& root, uint64_t call);
  // Starts from a folder the host read and named (before the mount, say), sharing its
  // names until the folder changes.
  void Seed(const std::shared_ptr<const HostFolder>& folder);
  // DOS changed the folder: the next use reads it again.
  void Invalidate() {
    trusted_ = false;
    changed_ = true;
  }

  // The entry shown under `dosName`, if there is one.
  bool Find(const std::string& dosName, ListedEntry& out) const;
  // An entry as a search meets it: the name (tags as in `entrytag`) and its 8.3 form.
  struct SearchEntry {
    const Name* name;
    dosname::FcbName fcb;
  };
  // The entries in the order of their DOS names.
  const std::vector<SearchEntry>& Sorted();
  // The host name for a new entry the program names `name`: the host name that last
  // carried that DOS name here (an alias's long name), else the name as typed.
  std::string HostNameForNew(const dosname::TypedName& name) const;

 private:
  const dosname::FolderNames& names() const { return own_ ? *own_ : *shared_; }
  dosname::FolderNames& Writable();
  void MarkRead(const hostfs::Stamp& stamp, const hostfs::Stamp& readAt);

  // The names: shared with the host's first reading until the folder changes.
  std::shared_ptr<const dosname::FolderNames> shared_;
  std::shared_ptr<dosname::FolderNames> own_;
  std::vector<SearchEntry> sorted_;
  bool sortedValid_ = false;
  hostfs::Stamp stamp_;
  bool read_ = false, trusted_ = false, changed_ = false;
  uint64_t readInCall_ = 0;
};

}  // namespace pc
