#pragma once
// One host folder as DOS sees it, kept for the life of a mount: its entries under their
// DOS names (aliases that never change meaning), read with one pass over the folder's
// names and read again only when the folder has changed since: DOS's own changes mark
// it, the host's show in the folder's modification time.
#include <sys/stat.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "pc/dos/dos_names.h"
#include "pc/dos/host_fs.h"

namespace pc {

struct ListedEntry {
  std::string hostName;  // in the host folder
  std::string dosName;   // "PICTURE.LBM", "LONGNA~1.LBM"
  dosname::FcbName fcb{};
  bool directory = false;
  bool hidden = false;  // host dot-files
  bool link = false;    // a link to a file or folder inside the drive
};

class FolderListing {
 public:
  // Brings the listing up to date with the folder open on `fd`, whose fstat is `info`.
  // The folder is read again when it was never read, when DOS changed it, when its
  // modification time moved, or when the last read could not rule out a change in the
  // same tick of the host's clock. False when the folder cannot be read.
  bool Refresh(int fd, const struct stat& info, const std::string& root);
  // DOS changed the folder: the next use reads it again.
  void Invalidate() { trusted_ = false; }

  const ListedEntry* Find(const std::string& dosName) const;
  // The entries in the order of their DOS names.
  const std::vector<const ListedEntry*>& Sorted();
  // The host name for a new entry the program names `name`: the host name that last
  // carried that DOS name here (an alias's long name), else the name as typed.
  std::string HostNameForNew(const dosname::TypedName& name) const;

 private:
  dosname::FolderNames names_;
  std::unordered_map<std::string, ListedEntry> entries_;  // by DOS name
  std::vector<const ListedEntry*> sorted_;
  bool sortedValid_ = false;
  hostfs::Stamp stamp_;
  bool read_ = false, trusted_ = false;
};

}  // namespace pc
