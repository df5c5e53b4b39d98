// Drives on host folders, DOS paths, and the drive and directory functions
// (0Eh, 19h, 32h, 3Bh, 47h). A path is resolved one component at a time against the
// DOS names of the folder's entries, so it can only name what a listing shows: nothing
// above a drive's root and nothing a link outside the mount points at.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "pc/core/byte_order.h"
#include "pc/dos/dos_impl.h"
#include "pc/dos/host_directory.h"

namespace pc {
namespace fs = std::filesystem;
namespace {

constexpr uint8_t kLastDriveDefault = 5;  // LASTDRIVE=E, DOS's default
constexpr uint16_t kBytesPerSector = 512, kSectorsPerCluster = 8, kMaxClusters = 0xFFF0;
constexpr uint8_t kFixedDiskMedia = 0xF8;

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

char UpperLetter(char c) {
  return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

std::string JoinDosPath(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : "\\") + part;
  return text;
}

}  // namespace

Drive* Dos::Impl::FindDrive(char letter) {
  auto found = drives.find(UpperLetter(letter));
  return found == drives.end() ? nullptr : &found->second;
}

hostfs::Folder Dos::Impl::WalkTo(const Drive& drive,
                                 const std::vector<std::string>& hostParts) const {
  hostfs::Folder folder = hostfs::Folder::Borrow(drive.rootFd.get());
  for (const std::string& part : hostParts) {
    hostfs::UniqueFd next = hostfs::OpenFolder(folder.fd(), part, drive.rootText);
    if (!next.valid()) return hostfs::Folder();
    folder = hostfs::Folder::Own(std::move(next));
  }
  return folder;
}

FolderListing* Dos::Impl::ListingOf(Drive& drive, int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return nullptr;
  FolderListing& listing = drive.folders[FolderKey{info.st_dev, info.st_ino}];
  return listing.Refresh(fd, info, drive.rootText, calls) ? &listing : nullptr;
}

// Each name is looked up in the listing of the folder reached so far, and the next
// folder is opened from the one held open, so the path named what the program sees.
DosError Dos::Impl::Resolve(const char* path, PathUse use, ResolvedPath& out) {
  if (!path) return DosError::PathNotFound;
  std::string_view text(path);
  char letter = currentDrive;
  if (text.size() >= 2 && text[1] == ':') {
    letter = UpperLetter(text[0]);
    text.remove_prefix(2);
  }
  out.drive = FindDrive(letter);
  if (!out.drive) return DosError::PathNotFound;
  Drive& drive = *out.drive;
  if (DosError error = EnsureReady(drive, use == PathUse::Create); error != DosError::None)
    return error;

  if (!text.empty() && IsSeparator(text.front())) {
    text.remove_prefix(1);
  } else {
    out.hostParts = drive.hostDir;
    out.dosParts = drive.dosDir;
  }
  // The folder is walked to when a name is looked up in it, so ".." leaves a current
  // directory that no longer leads anywhere.
  auto reach = [&] {
    if (!out.folder.valid()) out.folder = WalkTo(drive, out.hostParts);
    return out.folder.valid();
  };
  std::vector<std::string_view> components;
  for (;;) {
    size_t end = 0;
    while (end < text.size() && !IsSeparator(text[end])) ++end;
    components.push_back(text.substr(0, end));
    if (end == text.size()) break;
    text.remove_prefix(end + 1);
  }

  DosError badName = use == PathUse::Existing ? DosError::FileNotFound : DosError::PathNotFound;
  for (size_t i = 0; i < components.size(); ++i) {
    std::string_view component = components[i];
    bool last = i + 1 == components.size();
    if (component == "." || component == ".." || (last && component.empty())) {
      if (component == ".." && !out.hostParts.empty()) {
        out.hostParts.pop_back();
        out.dosParts.pop_back();
        out.folder = hostfs::Folder();
      }
      out.namesDirectory = last;
      continue;
    }
    auto name = dosname::NormalizeTyped(component, last && use == PathUse::Pattern);
    if (!name) return last ? badName : DosError::PathNotFound;
    if (last) {
      out.name = *name;
      if (use == PathUse::Pattern) break;
    }
    out.listing = reach() ? ListingOf(drive, out.folder.fd()) : nullptr;
    if (!out.listing) return DosError::PathNotFound;
    ListedEntry entry;
    bool found = out.listing->Find(name->dos, entry);
    if (last) {
      if (found) out.entry = std::move(entry);
      break;
    }
    if (!found || !entry.directory) return DosError::PathNotFound;
    hostfs::UniqueFd next = hostfs::OpenFolder(out.folder.fd(), entry.hostName, drive.rootText);
    if (!next.valid()) return DosError::PathNotFound;
    out.folder = hostfs::Folder::Own(std::move(next));
    out.hostParts.push_back(entry.hostName);
    out.dosParts.push_back(entry.dosName);
    out.listing = nullptr;
  }
  return reach() ? DosError::None : DosError::PathNotFound;
}

uint64_t Dos::Impl::Usage(Drive& drive) {
  if (!drive.usage) {
    FlushAll();  // the count and the kept sizes are the host's
    uint64_t total = 0;
    std::error_code error;
    for (fs::recursive_directory_iterator it(drive.root, error), end; !error && it != end;
         it.increment(error)) {
      std::error_code sizeError;
      if (it->is_regular_file(sizeError) && !it->is_symlink(sizeError)) {
        uint64_t size = it->file_size(sizeError);
        if (!sizeError) total += size;
      }
    }
    drive.usage = total;
    // The count is the host's now; so are the sizes kept for the drive's open files.
    for (const std::shared_ptr<OpenFile>& file : handles) {
      struct stat info {};
      if (file && file->size && file->size->counted && file->drive == drive.letter &&
          ::fstat(file->fd.get(), &info) == 0) {
        file->size->bytes = uint64_t(info.st_size);
      }
    }
  }
  return *drive.usage;
}

DosError Dos::Impl::HostError(int error, Drive& drive, bool writing, DosError notFound) {
  switch (error) {
    case ENOENT:
      return notFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return DosError::PathNotFound;
    case EMFILE:
    case ENFILE:
      return DosError::TooManyOpenFiles;
    case EROFS:
      Ask(dosconst::kCriticalWriteProtect, drive, true);
      return DosError::FailedByCriticalHandler;
    case EIO:
      Ask(writing ? dosconst::kCriticalWriteFault : dosconst::kCriticalReadFault, drive, writing);
      return DosError::FailedByCriticalHandler;
    default:  // EACCES, EPERM, EEXIST, EISDIR, ENOSPC for a new entry, ...
      return DosError::AccessDenied;
  }
}

void Dos::Mount(const DriveMount& mount) {
  char letter = UpperLetter(mount.letter);
  if (letter < 'A' || letter > 'Z') return;
  Drive& drive = impl_->drives[letter];
  drive.letter = letter;
  drive.mount = mount;
  drive.mount.letter = letter;
  drive.mounted = true;
  // The folder is opened once; its real path is asked of the open folder.
  std::error_code error;
  fs::path folder = fs::absolute(mount.folder, error);
  drive.rootFd = hostfs::OpenRoot(folder.string());
  drive.rootText = drive.rootFd.valid() ? hostfs::RealPath(drive.rootFd.get()) : std::string();
  if (drive.rootText.empty()) drive.rootText = fs::weakly_canonical(folder, error).string();
  drive.root = drive.rootText;
  drive.hostDir.clear();
  drive.dosDir.clear();
  drive.usage.reset();
  drive.folders.clear();  // a new mount: names are given afresh
  struct stat info {};
  if (mount.names && drive.rootFd.valid() && ::fstat(drive.rootFd.get(), &info) == 0 &&
      info.st_dev == mount.names->read.device && info.st_ino == mount.names->read.inode) {
    drive.folders[FolderKey{info.st_dev, info.st_ino}].Seed(mount.names);
  }
}

// --- 0Eh: select drive -------------------------------------------------------------------
// Selecting touches no disk, so an empty diskette drive can be selected. The count is
// LASTDRIVE: E: or the last drive present, whichever is higher.
uint8_t Dos::SelectDrive(uint8_t drive) {
  impl_->BeginCall();
  if (drive < 26 && impl_->FindDrive(char('A' + drive))) impl_->currentDrive = char('A' + drive);
  uint8_t count = kLastDriveDefault;
  for (const auto& [letter, entry] : impl_->drives) {
    count = std::max<uint8_t>(count, uint8_t(letter - 'A' + 1));
  }
  return count;
}

// --- 19h: current drive --------------------------------------------------------------------
uint8_t Dos::CurrentDrive() const {
  impl_->BeginCall();
  return uint8_t(impl_->currentDrive - 'A');
}

// --- 32h: drive parameter block ------------------------------------------------------------
// Programs count drives with it: it answers for every drive DOS keeps a DPB for (not
// for network drives), and reading the DPB of an empty drive raises "not ready". The
// result is the offset of the block in segment kDosDataSegment (DS:BX on a PC).
DosResult<uint16_t> Dos::DriveParameterBlock(uint8_t driveNumber) {
  impl_->BeginCall();
  char letter = driveNumber == 0 ? impl_->currentDrive : char('A' + driveNumber - 1);
  Drive* drive = driveNumber <= 26 ? impl_->FindDrive(letter) : nullptr;
  if (!drive || drive->mount.network) return {DosError::InvalidDrive, 0};
  if (DosError error = impl_->EnsureReady(*drive, false); error != DosError::None)
    return {error, 0};

  uint16_t offset = uint16_t(drive->Index() * dosconst::kDpbSize);
  uint8_t* dpb = impl_->memory.At(dosconst::kDosDataSegment, offset);
  std::memset(dpb, 0, dosconst::kDpbSize);
  uint64_t bytes = drive->mount.sizeLimit.value_or(uint64_t(kMaxClusters) * kSectorsPerCluster *
                                                   kBytesPerSector);
  uint64_t clusters =
      std::min<uint64_t>(bytes / (kSectorsPerCluster * kBytesPerSector), kMaxClusters);
  dpb[0x00] = drive->Index();
  dpb[0x01] = drive->Index();
  WriteLe16(dpb + 0x02, kBytesPerSector);
  dpb[0x04] = kSectorsPerCluster - 1;
  dpb[0x05] = 3;  // log2 of sectors per cluster
  dpb[0x06] = 1;  // reserved sectors
  dpb[0x08] = 2;  // FAT copies
  dpb[0x09] = 0x00;
  dpb[0x0A] = 0x02;  // 512 root entries
  WriteLe16(dpb + 0x0D, uint16_t(clusters + 1));
  dpb[0x17] = kFixedDiskMedia;
  dpb[0x18] = 0xFF;  // must be rebuilt before use: DOS re-reads it
  return {DosError::None, offset};
}

// --- 3Bh: change directory -------------------------------------------------------------------
// Changes the directory of the drive the path names, not the current drive. DOS keeps
// at most 63 characters of directory text; a deeper directory is refused.
DosResult<uint16_t> Dos::ChangeDirectory(const char* path) {
  impl_->BeginCall();
  ResolvedPath resolved;
  if (DosError error = impl_->Resolve(path, PathUse::Directory, resolved); error != DosError::None)
    return {error, 0};
  if (!resolved.namesDirectory) {
    if (!resolved.entry || !resolved.entry->directory) return {DosError::PathNotFound, 0};
    Drive& drive = *resolved.drive;
    if (!hostfs::OpenFolder(resolved.folder.fd(), resolved.entry->hostName, drive.rootText)
             .valid()) {
      return {DosError::PathNotFound, 0};
    }
    resolved.hostParts.push_back(resolved.entry->hostName);
    resolved.dosParts.push_back(resolved.entry->dosName);
  }
  if (JoinDosPath(resolved.dosParts).size() > dosconst::kMaxDirectoryText) {
    return {DosError::PathNotFound, 0};
  }
  resolved.drive->hostDir = resolved.hostParts;
  resolved.drive->dosDir = resolved.dosParts;
  return {DosError::None, 0};
}

// --- 47h: get current directory --------------------------------------------------------------
// Read from DOS's own table: no disk access, so no critical error for an empty drive.
DosResult<uint16_t> Dos::GetCurrentDirectory(uint8_t driveNumber, char* buffer64) {
  impl_->BeginCall();
  char letter = driveNumber == 0 ? impl_->currentDrive : char('A' + driveNumber - 1);
  Drive* drive = driveNumber <= 26 ? impl_->FindDrive(letter) : nullptr;
  if (!drive) return {DosError::InvalidDrive, 0};
  std::string text = JoinDosPath(drive->dosDir);
  text.resize(std::min(text.size(), dosconst::kMaxDirectoryText));
  if (buffer64) std::memcpy(buffer64, text.c_str(), text.size() + 1);
  return {DosError::None, 0};
}

}  // namespace pc
