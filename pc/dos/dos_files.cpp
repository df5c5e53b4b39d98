// File handles: create, open, close, read, write, seek, delete, rename (3Ch-42h, 56h).
// Handles 0-4 are the standard devices; files get the lowest free entry of the
// 20-entry handle table. Host files are read and written unbuffered, so what a test
// finds on disk is what the program wrote. Each open file's size is kept with its
// handles, so a write costs one host call.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "pc/dos/dos_impl.h"

namespace pc {
namespace {

constexpr uint8_t kAccessRead = 0, kAccessWrite = 1, kAccessBoth = 2, kAccessMask = 0x07;
constexpr uint8_t kSeekStart = 0, kSeekCurrent = 1, kSeekEnd = 2;

int HostFlags(uint8_t access) {
  int flags = access == kAccessRead ? O_RDONLY : access == kAccessWrite ? O_WRONLY : O_RDWR;
  return flags | O_CLOEXEC;
}

// Moves the drive's usage as one of its files goes from `from` to `to` bytes.
void MoveUsage(Drive& drive, uint64_t from, uint64_t to) {
  if (!drive.usage) return;
  uint64_t& usage = *drive.usage;
  usage = to >= from ? usage + (to - from) : usage - std::min(usage, from - to);
}

}  // namespace

std::shared_ptr<TrackedFile> Dos::Impl::FindTracked(dev_t device, ino_t inode) const {
  for (const OpenFile& file : handles) {
    if (file.size && file.size->identified && file.size->device == device &&
        file.size->inode == inode) {
      return file.size;
    }
  }
  return nullptr;
}

std::shared_ptr<TrackedFile> Dos::Impl::Track(int fd, Drive& drive) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return std::make_shared<TrackedFile>();
  uint64_t bytes = uint64_t(info.st_size);
  std::shared_ptr<TrackedFile> file = FindTracked(info.st_dev, info.st_ino);
  if (!file) {
    file = std::make_shared<TrackedFile>(TrackedFile{info.st_dev, info.st_ino, true, true, bytes});
  }
  SetSize(*file, drive, bytes);
  return file;
}

void Dos::Impl::SetSize(TrackedFile& file, Drive& drive, uint64_t bytes) {
  if (file.counted) MoveUsage(drive, file.bytes, bytes);
  file.bytes = bytes;
}

int Dos::Impl::FreeHandle() const {
  for (int h = 0; h < dosconst::kHandleCount; ++h) {
    if (handles[h].kind == OpenFile::Kind::Closed) return h;
  }
  return -1;
}

OpenFile* Dos::Impl::Handle(uint16_t handle) {
  if (handle >= dosconst::kHandleCount || handles[handle].kind == OpenFile::Kind::Closed) {
    return nullptr;
  }
  return &handles[handle];
}

// --- 3Ch: create ---------------------------------------------------------------------------
// Replaces an existing file (emptied, no question). A new file gets the name the program
// typed, truncated to 8.3 as DOS does, in the case it was typed.
DosResult<uint16_t> Dos::Create(const char* path, uint16_t attributes) {
  impl_->Charge(cost::kDosCall);
  if (attributes & (attr::kVolume | attr::kDirectory)) return {doserr::kAccessDenied, 0};
  ResolvedPath resolved;
  if (uint16_t error = impl_->Resolve(path, PathUse::Create, resolved)) return {error, 0};
  if (resolved.namesDirectory) return {doserr::kPathNotFound, 0};
  if (resolved.entry &&
      (resolved.entry->IsDirectory() || (resolved.entry->attributes & attr::kReadOnly))) {
    return {doserr::kAccessDenied, 0};
  }
  int handle = impl_->FreeHandle();
  if (handle < 0) return {doserr::kTooManyOpenFiles, 0};
  Drive& drive = *resolved.drive;
  if (impl_->CheckWritable(drive) != WriteCheck::Proceed) {
    return {doserr::kFailedByCriticalHandler, 0};
  }

  int fd;
  if (resolved.entry) {
    fd = ::open(resolved.EntryPath().c_str(), O_RDWR | O_TRUNC | O_CLOEXEC);
  } else {
    // O_EXCL and O_NOFOLLOW: a name that lists as absent (a link leading outside the
    // drive) is never followed.
    std::filesystem::path target = resolved.Folder() / resolved.name.typed;
    fd = ::open(target.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  }
  ++impl_->generation;
  // A new file is when DOS looks at the disk's room again: the next write that needs the
  // drive's usage counts the folder, with whatever the host changed meanwhile.
  drive.usage.reset();
  if (fd < 0) return {impl_->HostError(errno, drive, true, doserr::kPathNotFound), 0};
  if (attributes & attr::kReadOnly) {
    struct stat info {};
    if (::fstat(fd, &info) == 0) ::fchmod(fd, info.st_mode & ~mode_t(0222));
  }
  std::shared_ptr<TrackedFile> size = impl_->Track(fd, drive);
  impl_->handles[handle] = {OpenFile::Kind::Disk, fd, drive.letter, kAccessBoth, 0, false, size};
  return {doserr::kNone, uint16_t(handle)};
}

// --- 3Dh: open -----------------------------------------------------------------------------
// Access in the low three bits (sharing and inheritance bits are accepted and ignored).
// Opening for writing on a write-protected disk succeeds; the write meets the error.
DosResult<uint16_t> Dos::Open(const char* path, uint8_t access) {
  impl_->Charge(cost::kDosCall);
  uint8_t mode = access & kAccessMask;
  if (mode > kAccessBoth) return {doserr::kInvalidAccess, 0};
  ResolvedPath resolved;
  if (uint16_t error = impl_->Resolve(path, PathUse::Existing, resolved)) return {error, 0};
  if (resolved.namesDirectory || !resolved.entry) return {doserr::kFileNotFound, 0};
  if (resolved.entry->IsDirectory()) return {doserr::kAccessDenied, 0};
  if (mode != kAccessRead && (resolved.entry->attributes & attr::kReadOnly)) {
    return {doserr::kAccessDenied, 0};
  }
  int handle = impl_->FreeHandle();
  if (handle < 0) return {doserr::kTooManyOpenFiles, 0};
  Drive& drive = *resolved.drive;
  bool hostReadOnly = false;
  int fd = ::open(resolved.EntryPath().c_str(), HostFlags(mode));
  if (fd < 0 && errno == EROFS) {
    hostReadOnly = true;
    fd = ::open(resolved.EntryPath().c_str(), HostFlags(kAccessRead));
  }
  if (fd < 0) return {impl_->HostError(errno, drive, false, doserr::kFileNotFound), 0};
  std::shared_ptr<TrackedFile> size = impl_->Track(fd, drive);
  impl_->handles[handle] = {OpenFile::Kind::Disk, fd, drive.letter, mode, 0, hostReadOnly, size};
  return {doserr::kNone, uint16_t(handle)};
}

// --- 3Eh: close ----------------------------------------------------------------------------
DosResult<uint16_t> Dos::Close(uint16_t handle) {
  impl_->Charge(cost::kDosCall);
  OpenFile* file = impl_->Handle(handle);
  if (!file) return {doserr::kInvalidHandle, 0};
  if (file->kind == OpenFile::Kind::Disk) ::close(file->fd);
  *file = OpenFile{};
  return {doserr::kNone, 0};
}

// --- 3Fh: read -----------------------------------------------------------------------------
// Fewer bytes than asked at the end of the file, 0 at or past it. The console has no
// input here: reading it gives end of file.
DosResult<uint16_t> Dos::Read(uint16_t handle, uint8_t* destination, uint16_t count) {
  impl_->Charge(cost::kDosCall);
  OpenFile* file = impl_->Handle(handle);
  if (!file) return {doserr::kInvalidHandle, 0};
  if (file->kind != OpenFile::Kind::Disk) return {doserr::kNone, 0};
  if (file->access == kAccessWrite) return {doserr::kAccessDenied, 0};
  uint16_t done = 0;
  while (done < count) {
    ssize_t n = ::pread(file->fd, destination + done, count - done, off_t(file->position) + done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      Drive* drive = impl_->FindDrive(file->drive);
      return {drive ? impl_->HostError(errno, *drive, false, doserr::kAccessDenied)
                    : doserr::kAccessDenied,
              0};
    }
    if (n == 0) break;
    done = uint16_t(done + n);
  }
  file->position += done;
  impl_->Charge(cost::kDosDiskByte * done);
  return {doserr::kNone, done};
}

// --- 40h: write ----------------------------------------------------------------------------
// A count of 0 cuts (or extends) the file at the position. On a full disk, whether the
// drive's size limit or the host's, the write falls short without an error, as on a PC.
DosResult<uint16_t> Dos::Write(uint16_t handle, const uint8_t* source, uint16_t count) {
  impl_->Charge(cost::kDosCall);
  OpenFile* file = impl_->Handle(handle);
  if (!file) return {doserr::kInvalidHandle, 0};
  if (file->kind == OpenFile::Kind::Console) {
    for (uint16_t i = 0; i < count; ++i) impl_->ConsoleByte(source[i]);
    return {doserr::kNone, count};
  }
  if (file->kind == OpenFile::Kind::Null) return {doserr::kNone, count};
  if (file->access == kAccessRead) return {doserr::kAccessDenied, 0};
  Drive* drive = impl_->FindDrive(file->drive);
  if (!drive) return {doserr::kInvalidHandle, 0};
  switch (impl_->CheckWritable(*drive, file->hostReadOnly)) {
    case WriteCheck::Proceed:
      break;
    case WriteCheck::Ignored:
      return {doserr::kNone, count};  // DOS goes on as if the sectors were written
    case WriteCheck::Failed:
      return {doserr::kFailedByCriticalHandler, 0};
  }

  // The size DOS keeps for the file: a change the host made since it was opened shows
  // at the next open or seek from the end.
  TrackedFile& size = *file->size;
  uint64_t oldSize = size.bytes;
  uint64_t position = file->position;
  if (count == 0) {
    if (drive->mount.sizeLimit && position > oldSize) {
      uint64_t room =
          *drive->mount.sizeLimit - std::min(*drive->mount.sizeLimit, impl_->Usage(*drive));
      position = std::min(position, oldSize + room);
    }
    if (::ftruncate(file->fd, off_t(position)) != 0) {
      return {impl_->HostError(errno, *drive, true, doserr::kAccessDenied), 0};
    }
    impl_->SetSize(size, *drive, position);
  } else {
    uint64_t allowed = count;
    if (drive->mount.sizeLimit) {
      uint64_t used = impl_->Usage(*drive);
      uint64_t room = *drive->mount.sizeLimit - std::min(*drive->mount.sizeLimit, used);
      uint64_t end = oldSize + room;  // the furthest this file may reach
      allowed = position >= end ? 0 : std::min<uint64_t>(count, end - position);
    }
    uint16_t done = 0;
    while (done < allowed) {
      ssize_t n = ::pwrite(file->fd, source + done, allowed - done, off_t(position) + done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno == ENOSPC) break;
      if (n < 0) {
        if (done > 0) impl_->SetSize(size, *drive, std::max(oldSize, position + done));
        return {impl_->HostError(errno, *drive, true, doserr::kAccessDenied), 0};
      }
      done = uint16_t(done + n);
    }
    // Bytes written past the end (and any gap before them) grow the file.
    if (done > 0) impl_->SetSize(size, *drive, std::max(oldSize, position + done));
    count = done;
    file->position += done;
    impl_->Charge(cost::kDosDiskByte * done);
  }
  return {doserr::kNone, count};
}

// --- 42h: seek -----------------------------------------------------------------------------
// The position is a 32-bit number that wraps, as CX:DX does; seeking past the end is
// allowed and a later write fills the gap.
DosResult<uint32_t> Dos::Seek(uint16_t handle, uint8_t method, int32_t offset) {
  impl_->Charge(cost::kDosCall);
  OpenFile* file = impl_->Handle(handle);
  if (!file) return {doserr::kInvalidHandle, 0};
  if (method > kSeekEnd) return {doserr::kInvalidFunction, 0};
  if (file->kind != OpenFile::Kind::Disk) return {doserr::kNone, 0};
  if (method == kSeekEnd) {
    // The end is asked of the host, which also brings the kept size up to date.
    struct stat info {};
    Drive* drive = impl_->FindDrive(file->drive);
    if (drive && ::fstat(file->fd, &info) == 0) {
      impl_->SetSize(*file->size, *drive, uint64_t(info.st_size));
    }
  }
  uint32_t base = method == kSeekStart ? 0
                  : method == kSeekCurrent
                      ? file->position
                      : uint32_t(std::min<uint64_t>(file->size->bytes, UINT32_MAX));
  file->position = base + uint32_t(offset);
  return {doserr::kNone, file->position};
}

// --- 41h: delete ---------------------------------------------------------------------------
// No wildcards, no directories, no read-only files.
DosResult<uint16_t> Dos::Delete(const char* path) {
  impl_->Charge(cost::kDosCall);
  ResolvedPath resolved;
  if (uint16_t error = impl_->Resolve(path, PathUse::Existing, resolved)) return {error, 0};
  if (resolved.namesDirectory || !resolved.entry) return {doserr::kFileNotFound, 0};
  if (resolved.entry->IsDirectory() || (resolved.entry->attributes & attr::kReadOnly)) {
    return {doserr::kAccessDenied, 0};
  }
  Drive& drive = *resolved.drive;
  if (impl_->CheckWritable(drive) != WriteCheck::Proceed) {
    return {doserr::kFailedByCriticalHandler, 0};
  }
  ++impl_->generation;
  // The usage counts a file's bytes under its real name, never under a link to it; a
  // handle still open on the file holds what was counted.
  struct stat info {};
  bool described = ::lstat(resolved.EntryPath().c_str(), &info) == 0;
  bool link = described && S_ISLNK(info.st_mode);
  std::shared_ptr<TrackedFile> open =
      described && !link ? impl_->FindTracked(info.st_dev, info.st_ino) : nullptr;
  if (::unlink(resolved.EntryPath().c_str()) != 0) {
    return {impl_->HostError(errno, drive, true, doserr::kFileNotFound), 0};
  }
  if (!link) MoveUsage(drive, open && open->counted ? open->bytes : resolved.entry->size, 0);
  if (open) open->counted = false;  // writes through the handle no longer fill the drive
  return {doserr::kNone, 0};
}

// --- 56h: rename ---------------------------------------------------------------------------
// Within one drive; a file may move to another directory, a directory only be renamed
// in place. The new name must not exist.
DosResult<uint16_t> Dos::Rename(const char* from, const char* to) {
  impl_->Charge(cost::kDosCall);
  ResolvedPath source, target;
  if (uint16_t error = impl_->Resolve(from, PathUse::Existing, source)) return {error, 0};
  if (source.namesDirectory || !source.entry) return {doserr::kFileNotFound, 0};
  if (uint16_t error = impl_->Resolve(to, PathUse::Create, target)) return {error, 0};
  if (target.drive != source.drive) return {doserr::kNotSameDevice, 0};
  if (target.namesDirectory) return {doserr::kPathNotFound, 0};
  std::filesystem::path targetPath = target.Folder() / target.name.typed;
  bool sameEntry = target.entry && target.hostParts == source.hostParts &&
                   target.entry->hostName == source.entry->hostName;
  if (target.entry && !sameEntry) return {doserr::kAccessDenied, 0};
  struct stat existing {};
  if (!sameEntry && ::lstat(targetPath.c_str(), &existing) == 0) return {doserr::kAccessDenied, 0};
  if (source.entry->IsDirectory() && target.hostParts != source.hostParts) {
    return {doserr::kAccessDenied, 0};
  }
  Drive& drive = *source.drive;
  if (impl_->CheckWritable(drive) != WriteCheck::Proceed) {
    return {doserr::kFailedByCriticalHandler, 0};
  }
  ++impl_->generation;
  if (::rename(source.EntryPath().c_str(), targetPath.c_str()) != 0) {
    return {impl_->HostError(errno, drive, true, doserr::kFileNotFound), 0};
  }
  return {doserr::kNone, 0};
}

}  // namespace pc
