// Files by name and by handle: create, open, read, write, seek, delete, rename, create
// unique, create new (3Ch-42h, 56h, 5Ah, 5Bh). Handles 0-4 are the standard devices;
// files get the lowest free entry of the 20-entry handle table. Each call works in the
// folder its path resolved to, held open, so it acts on what the path named. Writes
// collect in the open file's write-behind buffer and reach the host at a flush point.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "pc/dos/dos_impl.h"

namespace pc {
namespace {

constexpr uint8_t kAccessRead = openmode::kRead, kAccessWrite = openmode::kWrite,
                  kAccessBoth = openmode::kReadWrite, kAccessMask = openmode::kAccessMask;
constexpr uint8_t kSeekStart = seekfrom::kStart, kSeekCurrent = seekfrom::kCurrent,
                  kSeekEnd = seekfrom::kEnd;
constexpr size_t kWriteBehindBytes = 64 * 1024;
constexpr int kUniqueAttempts = 64;
constexpr size_t kUniqueNameBytes = 13;  // "XXXXXXXX" and room to spare, as DOS asks

int HostFlags(uint8_t access) {
  return access == kAccessRead ? O_RDONLY : access == kAccessWrite ? O_WRONLY : O_RDWR;
}

bool IsSeparator(char c) {
  return c == '\\' || c == '/' || c == ':';
}

int RenameNoReplace(int fromFolder, const std::string& from, int toFolder, const std::string& to) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(fromFolder, from.c_str(), toFolder, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
#endif
  struct stat existing {};
  if (::fstatat(toFolder, to.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
    errno = EEXIST;
    return -1;
  }
  return ::renameat(fromFolder, from.c_str(), toFolder, to.c_str());
}

}  // namespace

// Create (3Ch) and create new (5Bh). A new file is made on the host under the name the
// program gave, truncated to 8.3 as DOS does, in the case it was typed; a name that was
// an alias (or another case of a name) in this folder earlier in the mount makes the
// host file that carried it.
DosResult<uint16_t> Dos::Impl::CreateFile(const char* path, uint16_t attributes, CreateMode mode) {
  if (attributes & (attr::kVolume | attr::kDirectory)) return {DosError::AccessDenied, 0};
  FlushAll();
  ResolvedPath resolved;
  if (DosError error = Resolve(path, PathUse::Create, resolved); error != DosError::None)
    return {error, 0};
  if (resolved.namesDirectory || !resolved.listing) return {DosError::PathNotFound, 0};
  if (resolved.entry && mode == CreateMode::New) return {DosError::FileExists, 0};
  if (resolved.entry && resolved.entry->directory) return {DosError::AccessDenied, 0};
  int handle = FreeHandle();
  if (handle < 0) return {DosError::TooManyOpenFiles, 0};
  Drive& drive = *resolved.drive;
  if (CheckWritable(drive) != WriteCheck::Proceed) return {DosError::FailedByCriticalHandler, 0};

  hostfs::UniqueFd fd;
  struct stat info {};
  bool described = false;
  std::string hostName;
  if (resolved.entry) {
    // A read-only file refuses the open (05h), as DOS refuses to create over it.
    hostName = resolved.entry->hostName;
    fd = hostfs::OpenFile(resolved.folder.fd(), hostName, O_RDWR | O_TRUNC, drive.rootText, &info);
    described = fd.valid();
  } else {
    // Never over anything the listing does not show (a link leading out, a device).
    hostName = resolved.listing->HostNameForNew(resolved.name);
    fd = hostfs::CreateFile(resolved.folder.fd(), hostName, 0666);
  }
  int error = errno;
  resolved.listing->Invalidate();
  // A new file is when DOS looks at the disk's room again: the next write that needs the
  // drive's usage counts the folder, with whatever the host changed meanwhile.
  drive.usage.reset();
  if (!fd.valid()) {
    if (error == EEXIST)
      return {mode == CreateMode::New ? DosError::FileExists : DosError::AccessDenied, 0};
    return {HostError(error, drive, true, DosError::PathNotFound), 0};
  }
  if (!described) described = ::fstat(fd.get(), &info) == 0;
  if ((attributes & attr::kReadOnly) && described) {
    ::fchmod(fd.get(), info.st_mode & ~mode_t(0222));
  }
  auto file = std::make_shared<OpenFile>();
  file->kind = OpenFile::Kind::Disk;
  file->size = Track(fd.get(), drive, described ? &info : nullptr);
  file->fd = std::move(fd);
  file->drive = drive.letter;
  file->onDrive = &drive;
  file->access = kAccessBoth;
  file->madeIn.Reset(::fcntl(resolved.folder.fd(), F_DUPFD_CLOEXEC, 0));
  file->madeAs = std::move(hostName);
  handles[handle] = std::move(file);
  return {DosError::None, uint16_t(handle)};
}

// --- 3Ch: create ---------------------------------------------------------------------------
// Replaces an existing file (emptied, no question).
DosResult<uint16_t> Dos::Create(const char* path, uint16_t attributes) {
  impl_->BeginCall();
  return impl_->CreateFile(path, attributes, CreateMode::Replace);
}

// --- 5Bh: create new file ------------------------------------------------------------------
// As 3Ch, but a file that exists is left alone: 50h.
DosResult<uint16_t> Dos::CreateNew(const char* path, uint16_t attributes) {
  impl_->BeginCall();
  return impl_->CreateFile(path, attributes, CreateMode::New);
}

// --- 5Ah: create unique file ---------------------------------------------------------------
// Programs take their temporary files here: DOS makes up a name of eight hex digits that
// no entry of the folder has and creates the file under it.
DosResult<uint16_t> Dos::CreateUnique(char* path, size_t capacity, uint16_t attributes) {
  impl_->BeginCall();
  if (!path) return {DosError::PathNotFound, 0};
  std::string folder(path, strnlen(path, capacity));
  if (!folder.empty() && !IsSeparator(folder.back())) folder += '\\';
  if (folder.size() + kUniqueNameBytes > capacity) return {DosError::PathNotFound, 0};
  if (impl_->uniqueSerial == 0) {
    hostfs::Stamp now = hostfs::StampClock();
    impl_->uniqueSerial = uint32_t(uint64_t(now.nanoseconds) ^ uint64_t(now.seconds) << 20 ^
                                   uint64_t(::getpid()) << 8) |
                          1;
  }
  for (int attempt = 0; attempt < kUniqueAttempts; ++attempt) {
    char name[kUniqueNameBytes];
    impl_->uniqueSerial = impl_->uniqueSerial * 1103515245u + 12345u;
    std::snprintf(name, sizeof name, "%08X", impl_->uniqueSerial);
    std::string full = folder + name;
    auto created = impl_->CreateFile(full.c_str(), attributes, CreateMode::New);
    if (created.error == DosError::FileExists) continue;
    if (created.ok()) std::memcpy(path, full.c_str(), full.size() + 1);
    return created;
  }
  return {DosError::AccessDenied, 0};
}

// --- 3Dh: open -----------------------------------------------------------------------------
// Access in the low three bits (sharing and inheritance bits are accepted and ignored).
// Opening for writing on a write-protected disk succeeds; the write meets the error.
DosResult<uint16_t> Dos::Open(const char* path, uint8_t access) {
  impl_->BeginCall();
  uint8_t mode = access & kAccessMask;
  if (mode > kAccessBoth) return {DosError::InvalidAccess, 0};
  ResolvedPath resolved;
  if (DosError error = impl_->Resolve(path, PathUse::Existing, resolved); error != DosError::None)
    return {error, 0};
  if (resolved.namesDirectory || !resolved.entry) return {DosError::FileNotFound, 0};
  if (resolved.entry->directory) return {DosError::AccessDenied, 0};
  int handle = impl_->FreeHandle();
  if (handle < 0) return {DosError::TooManyOpenFiles, 0};
  Drive& drive = *resolved.drive;
  const std::string& name = resolved.entry->hostName;
  bool hostReadOnly = false;
  struct stat info {};
  hostfs::UniqueFd fd =
      hostfs::OpenFile(resolved.folder.fd(), name, HostFlags(mode), drive.rootText, &info);
  if (!fd.valid() && errno == EROFS) {
    hostReadOnly = true;
    fd = hostfs::OpenFile(resolved.folder.fd(), name, O_RDONLY, drive.rootText, &info);
  }
  if (!fd.valid()) return {impl_->HostError(errno, drive, false, DosError::FileNotFound), 0};
  auto file = std::make_shared<OpenFile>();
  file->size = impl_->Track(fd.get(), drive, &info);
  file->fd = std::move(fd);
  file->drive = drive.letter;
  file->onDrive = &drive;
  file->access = mode;
  file->hostReadOnly = hostReadOnly;
  impl_->handles[handle] = std::move(file);
  return {DosError::None, uint16_t(handle)};
}

// --- 3Fh: read -----------------------------------------------------------------------------
// Fewer bytes than asked at the end of the file, 0 at or past it. The console has no
// input here: reading it gives end of file. What any handle wrote to the file is on the
// host first.
DosResult<uint16_t> Dos::Read(uint16_t handle, uint8_t* destination, uint16_t count) {
  impl_->BeginCall();
  OpenFile* file = impl_->Handle(handle);
  if (!file) return {DosError::InvalidHandle, 0};
  if (file->kind != OpenFile::Kind::Disk) return {DosError::None, 0};
  if (file->access == kAccessWrite) return {DosError::AccessDenied, 0};
  impl_->FlushFile(*file->size);
  uint16_t done = 0;
  while (done < count) {
    ssize_t n =
        ::pread(file->fd.get(), destination + done, count - done, off_t(file->position) + done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      Drive* drive = impl_->FindDrive(file->drive);
      return {drive ? impl_->HostError(errno, *drive, false, DosError::AccessDenied)
                    : DosError::AccessDenied,
              0};
    }
    if (n == 0) break;
    done = uint16_t(done + n);
  }
  file->position += done;
  impl_->Charge(cost::kDosDiskByte * done);
  return {DosError::None, done};
}

// --- 40h: write ----------------------------------------------------------------------------
// A count of 0 cuts (or extends) the file at the position. On a full disk, whether the
// drive's size limit or the host's, the write falls short without an error, as on a PC:
// the limit is known at once; the host's disk shows full when written bytes are flushed.
DosResult<uint16_t> Dos::Write(uint16_t handle, const uint8_t* source, uint16_t count) {
  impl_->BeginCall();
  OpenFile* file = impl_->Handle(handle);
  if (!file) return {DosError::InvalidHandle, 0};
  if (file->kind == OpenFile::Kind::Console) {
    for (uint16_t i = 0; i < count; ++i) impl_->ConsoleByte(source[i]);
    return {DosError::None, count};
  }
  if (file->kind == OpenFile::Kind::Null) return {DosError::None, count};
  if (file->access == kAccessRead) return {DosError::AccessDenied, 0};
  Drive* drive = file->onDrive;
  if (!drive) return {DosError::InvalidHandle, 0};
  auto failedFlush = [&]() -> DosResult<uint16_t> {
    DosError error = file->flushError;
    return {error == DosError::DiskFull ? DosError::None : error, 0};
  };
  switch (impl_->CheckWritable(*drive, file->hostReadOnly)) {
    case WriteCheck::Proceed:
      break;
    case WriteCheck::Ignored:
      return {DosError::None, count};  // DOS goes on as if the sectors were written
    case WriteCheck::Failed:
      impl_->Flush(*file);
      return {DosError::FailedByCriticalHandler, 0};
  }
  if (file->flushError != DosError::None) return failedFlush();

  TrackedFile& size = *file->size;
  // Bytes of other handles on the file go first, so the host sees the writes in order.
  if (size.buffering > (file->pending.empty() ? 0 : 1)) {
    for (const std::shared_ptr<OpenFile>& other : impl_->handles) {
      if (other && other.get() != file && other->size.get() == &size) impl_->Flush(*other);
    }
  }
  uint64_t position = file->position;
  bool follows = position == file->pendingAt + file->pending.size();
  if (!file->pending.empty() &&
      (count == 0 || !follows || file->pending.size() + count > kWriteBehindBytes)) {
    if (!impl_->Flush(*file)) return failedFlush();
  }

  // The size DOS keeps for the file: a change the host made since it was opened shows
  // at the next open or seek from the end.
  uint64_t oldSize = size.bytes;
  if (count == 0) {
    if (drive->mount.sizeLimit && position > oldSize) {
      uint64_t room =
          *drive->mount.sizeLimit - std::min(*drive->mount.sizeLimit, impl_->Usage(*drive));
      position = std::min(position, oldSize + room);
    }
    if (::ftruncate(file->fd.get(), off_t(position)) != 0) {
      return {impl_->HostError(errno, *drive, true, DosError::AccessDenied), 0};
    }
    impl_->SetSize(size, *drive, position);
    return {DosError::None, 0};
  }
  uint64_t allowed = count;
  if (drive->mount.sizeLimit) {
    uint64_t used = impl_->Usage(*drive);
    uint64_t room = *drive->mount.sizeLimit - std::min(*drive->mount.sizeLimit, used);
    uint64_t end = size.bytes + room;  // the furthest this file may reach
    allowed = position >= end ? 0 : std::min<uint64_t>(count, end - position);
  }
  if (allowed == 0) return {DosError::None, 0};
  if (file->pending.empty()) {
    file->pendingAt = position;
    file->pending.reserve(kWriteBehindBytes);
    ++size.buffering;
  }
  file->pending.insert(file->pending.end(), source, source + allowed);
  // Bytes written past the end (and any gap before them) grow the file.
  impl_->SetSize(size, *drive, std::max(size.bytes, position + allowed));
  file->position = uint32_t(position + allowed);
  impl_->Charge(cost::kDosDiskByte * allowed);
  return {DosError::None, uint16_t(allowed)};
}

// --- 42h: seek -----------------------------------------------------------------------------
// The position is a 32-bit number that wraps, as CX:DX does; seeking past the end is
// allowed and a later write fills the gap.
DosResult<uint32_t> Dos::Seek(uint16_t handle, uint8_t method, int32_t offset) {
  impl_->BeginCall();
  OpenFile* file = impl_->Handle(handle);
  if (!file) return {DosError::InvalidHandle, 0};
  if (method > kSeekEnd) return {DosError::InvalidFunction, 0};
  if (file->kind != OpenFile::Kind::Disk) return {DosError::None, 0};
  impl_->Flush(*file);
  if (method == kSeekEnd) {
    // The end is asked of the host, which also brings the kept size up to date.
    impl_->FlushFile(*file->size);
    struct stat info {};
    Drive* drive = impl_->FindDrive(file->drive);
    if (drive && ::fstat(file->fd.get(), &info) == 0) {
      impl_->SetSize(*file->size, *drive, uint64_t(info.st_size));
    }
  }
  uint32_t base = method == kSeekStart ? 0
                  : method == kSeekCurrent
                      ? file->position
                      : uint32_t(std::min<uint64_t>(file->size->bytes, UINT32_MAX));
  file->position = base + uint32_t(offset);
  return {DosError::None, file->position};
}

// --- 41h: delete ---------------------------------------------------------------------------
// No wildcards, no directories, no read-only files.
DosResult<uint16_t> Dos::Delete(const char* path) {
  impl_->BeginCall();
  impl_->FlushAll();
  ResolvedPath resolved;
  if (DosError error = impl_->Resolve(path, PathUse::Existing, resolved); error != DosError::None)
    return {error, 0};
  if (resolved.namesDirectory || !resolved.entry) return {DosError::FileNotFound, 0};
  const ListedEntry& entry = *resolved.entry;
  int folder = resolved.folder.fd();
  if (entry.directory) return {DosError::AccessDenied, 0};
  // A file the host does not let us write, or lets nobody write, is read-only to DOS,
  // and DOS keeps those.
  if (::faccessat(folder, entry.hostName.c_str(), W_OK, 0) != 0 &&
      (errno == EACCES || errno == EPERM || errno == EROFS)) {
    return {DosError::AccessDenied, 0};
  }
  if (struct stat target{}; ::fstatat(folder, entry.hostName.c_str(), &target, 0) == 0 &&
                            S_ISREG(target.st_mode) && hostfs::NoWriteBits(target)) {
    return {DosError::AccessDenied, 0};
  }
  Drive& drive = *resolved.drive;
  if (impl_->CheckWritable(drive) != WriteCheck::Proceed) {
    return {DosError::FailedByCriticalHandler, 0};
  }
  // The usage counts a file's bytes under its real name, never under a link to it; a
  // handle still open on the file holds what was counted.
  struct stat info {};
  bool described = ::fstatat(folder, entry.hostName.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
  bool link = described && S_ISLNK(info.st_mode);
  std::shared_ptr<TrackedFile> open =
      described && !link ? impl_->FindTracked(info.st_dev, info.st_ino) : nullptr;
  resolved.listing->Invalidate();
  if (::unlinkat(folder, entry.hostName.c_str(), 0) != 0) {
    return {impl_->HostError(errno, drive, true, DosError::FileNotFound), 0};
  }
  if (described && !link) {
    MoveUsage(drive, open && open->counted ? open->bytes : uint64_t(info.st_size), 0);
  }
  if (open) open->counted = false;  // writes through the handle no longer fill the drive
  return {DosError::None, 0};
}

// --- 56h: rename ---------------------------------------------------------------------------
// Within one drive; a file may move to another directory, a directory only be renamed
// in place. The new name must not exist.
DosResult<uint16_t> Dos::Rename(const char* from, const char* to) {
  impl_->BeginCall();
  impl_->FlushAll();
  ResolvedPath source, target;
  if (DosError error = impl_->Resolve(from, PathUse::Existing, source); error != DosError::None)
    return {error, 0};
  if (source.namesDirectory || !source.entry) return {DosError::FileNotFound, 0};
  if (DosError error = impl_->Resolve(to, PathUse::Create, target); error != DosError::None)
    return {error, 0};
  if (target.drive != source.drive) return {DosError::NotSameDevice, 0};
  if (target.namesDirectory || !target.listing) return {DosError::PathNotFound, 0};
  bool sameFolder = target.hostParts == source.hostParts;
  bool sameEntry = target.entry && sameFolder && target.entry->hostName == source.entry->hostName;
  if (target.entry && !sameEntry) return {DosError::AccessDenied, 0};
  if (source.entry->directory && !sameFolder) return {DosError::AccessDenied, 0};
  Drive& drive = *source.drive;
  if (impl_->CheckWritable(drive) != WriteCheck::Proceed) {
    return {DosError::FailedByCriticalHandler, 0};
  }
  source.listing->Invalidate();
  target.listing->Invalidate();
  const std::string& oldName = source.entry->hostName;
  if (sameEntry) {
    // The same entry under another case of its name; an alias names its host file as it is.
    if (!dosname::PlainHostName(oldName) || oldName == target.name.typed)
      return {DosError::None, 0};
    if (::renameat(source.folder.fd(), oldName.c_str(), target.folder.fd(),
                   target.name.typed.c_str()) != 0) {
      return {impl_->HostError(errno, drive, true, DosError::FileNotFound), 0};
    }
    return {DosError::None, 0};
  }
  std::string newName = target.listing->HostNameForNew(target.name);
  if (RenameNoReplace(source.folder.fd(), oldName, target.folder.fd(), newName) != 0) {
    return {impl_->HostError(errno, drive, true, DosError::FileNotFound), 0};
  }
  return {DosError::None, 0};
}

}  // namespace pc

namespace pc {

// --- beyond DOS: put in place --------------------------------------------------------------
// The close, the look at what has the name, the rename and, on failure, the removal all
// work on the one folder the file was made in.
DosResult<uint16_t> Dos::PutInPlace(uint16_t handle, const char* name, Placing placing) {
  OpenFile* file = impl_->Handle(handle);
  if (!file || file->kind != OpenFile::Kind::Disk || !file->madeIn.valid() || !file->onDrive)
    return {DosError::InvalidHandle, 0};
  hostfs::UniqueFd folder = std::move(file->madeIn);
  const std::string made = std::move(file->madeAs);
  Drive& drive = *file->onDrive;
  const DosError closed = Close(handle).error;
  FolderListing* listing = impl_->ListingOf(drive, folder.get());
  auto removed = [&](DosError error) -> DosResult<uint16_t> {
    if (::unlinkat(folder.get(), made.c_str(), 0) == 0) drive.usage.reset();
    if (listing) listing->Invalidate();
    return {error, 0};
  };
  if (closed != DosError::None) return removed(closed);
  if (placing == Placing::Remove) return removed(DosError::None);
  auto typed = name ? dosname::NormalizeTyped(name, false) : std::nullopt;
  if (!typed || !listing) return removed(DosError::PathNotFound);

  ListedEntry entry;
  std::string target;
  if (listing->Find(typed->dos, entry)) {
    if (placing == Placing::KeepExisting) return removed(DosError::FileExists);
    struct stat info {};
    const bool readOnly = ::fstatat(folder.get(), entry.hostName.c_str(), &info, 0) == 0 &&
                          (hostfs::NoWriteBits(info) ||
                           ::faccessat(folder.get(), entry.hostName.c_str(), W_OK, 0) != 0);
    if (entry.directory || readOnly) return removed(DosError::AccessDenied);
    target = entry.hostName;
  } else {
    target = listing->HostNameForNew(*typed);
  }
  if (impl_->CheckWritable(drive) != WriteCheck::Proceed)
    return removed(DosError::FailedByCriticalHandler);
  listing->Invalidate();
  const int renamed = placing == Placing::Replace
                          ? ::renameat(folder.get(), made.c_str(), folder.get(), target.c_str())
                          : RenameNoReplace(folder.get(), made, folder.get(), target);
  if (renamed != 0) {
    const int error = errno;
    return removed(error == EEXIST ? DosError::FileExists
                                   : impl_->HostError(error, drive, true, DosError::PathNotFound));
  }
  drive.usage.reset();  // the replaced file's bytes are gone: counted afresh when needed
  return {DosError::None, 0};
}

}  // namespace pc
