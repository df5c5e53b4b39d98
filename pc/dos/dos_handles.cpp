// Open files and their handles: the sizes DOS keeps, the write-behind buffer of each
// open file and its flush points, close, duplicate and commit (3Eh, 45h, 68h).
// A handle points at an open file; a duplicate points at the same one, so the two share
// the position and the unwritten bytes, as on a PC.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "pc/dos/dos_impl.h"

namespace pc {
namespace {

bool DiskFullError(int error) {
  return error == ENOSPC || error == EFBIG || error == EDQUOT;
}

}  // namespace

void MoveUsage(Drive& drive, uint64_t from, uint64_t to) {
  if (!drive.usage) return;
  uint64_t& usage = *drive.usage;
  usage = to >= from ? usage + (to - from) : usage - std::min(usage, from - to);
}

std::shared_ptr<TrackedFile> Dos::Impl::FindTracked(dev_t device, ino_t inode) const {
  for (const std::shared_ptr<OpenFile>& file : handles) {
    if (file && file->size && file->size->identified && file->size->device == device &&
        file->size->inode == inode) {
      return file->size;
    }
  }
  return nullptr;
}

std::shared_ptr<TrackedFile> Dos::Impl::Track(int fd, Drive& drive, const struct stat* known) {
  struct stat info {};
  if (known) {
    info = *known;
  } else if (::fstat(fd, &info) != 0) {
    return std::make_shared<TrackedFile>();
  }
  std::shared_ptr<TrackedFile> file = FindTracked(info.st_dev, info.st_ino);
  if (!file) {
    file = std::make_shared<TrackedFile>(
        TrackedFile{info.st_dev, info.st_ino, true, true, uint64_t(info.st_size)});
  } else {
    // A size query: what the other handles wrote goes to the host first.
    FlushFile(*file);
    if (::fstat(fd, &info) != 0) return file;
  }
  SetSize(*file, drive, uint64_t(info.st_size));
  return file;
}

void Dos::Impl::SetSize(TrackedFile& file, Drive& drive, uint64_t bytes) {
  if (file.counted) MoveUsage(drive, file.bytes, bytes);
  file.bytes = bytes;
}

int Dos::Impl::FreeHandle() const {
  for (int h = 0; h < dosconst::kHandleCount; ++h) {
    if (!handles[h]) return h;
  }
  return -1;
}

OpenFile* Dos::Impl::Handle(uint16_t handle) {
  return handle < dosconst::kHandleCount ? handles[handle].get() : nullptr;
}

bool Dos::Impl::Flush(OpenFile& file) {
  if (file.pending.empty()) return true;
  Drive* drive = FindDrive(file.drive);
  for (int retries = 0;; ++retries) {
    size_t done = 0;
    int error = 0;
    while (done < file.pending.size()) {
      ssize_t n = ::pwrite(file.fd.get(), file.pending.data() + done, file.pending.size() - done,
                           off_t(file.pendingAt + done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        error = n < 0 ? errno : ENOSPC;
        break;
      }
      done += size_t(n);
    }
    if (error == 0) {
      DropPending(file);
      return true;
    }
    file.pending.erase(file.pending.begin(), file.pending.begin() + ptrdiff_t(done));
    file.pendingAt += done;
    if (DiskFullError(error) || !drive || closingAll) {
      file.flushError = DosError::DiskFull;
    } else if (error == EIO) {
      // The disk refused the sectors: the handler hears of it now, as on a PC.
      CriticalAction action = Ask(dosconst::kCriticalWriteFault, *drive, true);
      if (action == CriticalAction::Retry && retries < dosconst::kCriticalRetries) continue;
      if (action == CriticalAction::Ignore) {
        DropPending(file);
        return true;
      }
      file.flushError = DosError::FailedByCriticalHandler;
    } else {
      file.flushError = HostError(error, *drive, true, DosError::AccessDenied);
    }
    DropPending(file);
    // The kept size counted bytes that never reached the host.
    struct stat info {};
    if (drive && ::fstat(file.fd.get(), &info) == 0) {
      SetSize(*file.size, *drive, uint64_t(info.st_size));
    }
    return false;
  }
}

void Dos::Impl::DropPending(OpenFile& file) {
  if (file.pending.empty()) return;
  file.pending.clear();
  if (file.size) --file.size->buffering;
}

void Dos::Impl::FlushFile(const TrackedFile& file) {
  if (file.buffering == 0) return;
  for (const std::shared_ptr<OpenFile>& open : handles) {
    if (open && open->size.get() == &file) Flush(*open);
  }
}

void Dos::Impl::FlushAll() {
  for (const std::shared_ptr<OpenFile>& open : handles) {
    if (open) Flush(*open);
  }
}

// At the program's end: every unwritten byte goes to the host, then every file closes.
void Dos::Impl::CloseAll() {
  closingAll = true;
  FlushAll();
  for (std::shared_ptr<OpenFile>& file : handles) file.reset();
  closingAll = false;
}

// --- 3Eh: close ----------------------------------------------------------------------------
// The handle's unwritten bytes go to the host first; an error met doing so, or kept from
// an earlier flush, is the close's answer. The handle is closed either way.
DosResult<uint16_t> Dos::Close(uint16_t handle) {
  impl_->BeginCall();
  OpenFile* file = impl_->Handle(handle);
  if (!file) return {DosError::InvalidHandle, 0};
  impl_->Flush(*file);
  DosError error = file->flushError;
  file->flushError = DosError::None;
  const bool disk = file->kind == OpenFile::Kind::Disk;
  const char drive = file->drive;
  impl_->handles[handle].reset();
  if (disk) impl_->link.FileClosed(drive);
  return {error, 0};
}

// --- 45h: duplicate handle -----------------------------------------------------------------
// The new handle shares the open file. Programs duplicate and close a handle to get its
// data onto the disk, so the duplicate flushes.
DosResult<uint16_t> Dos::DuplicateHandle(uint16_t handle) {
  impl_->BeginCall();
  OpenFile* file = impl_->Handle(handle);
  if (!file) return {DosError::InvalidHandle, 0};
  impl_->Flush(*file);
  int copy = impl_->FreeHandle();
  if (copy < 0) return {DosError::TooManyOpenFiles, 0};
  impl_->handles[copy] = impl_->handles[handle];
  return {DosError::None, uint16_t(copy)};
}

// --- 68h: commit file ----------------------------------------------------------------------
// Everything written through the handle is on the disk when this returns.
DosResult<uint16_t> Dos::Commit(uint16_t handle) {
  impl_->BeginCall();
  OpenFile* file = impl_->Handle(handle);
  if (!file) return {DosError::InvalidHandle, 0};
  if (file->kind != OpenFile::Kind::Disk) return {DosError::None, 0};
  if (impl_->Flush(*file) && ::fdatasync(file->fd.get()) != 0 && errno == EIO) {
    Drive* drive = impl_->FindDrive(file->drive);
    if (drive) file->flushError = impl_->HostError(EIO, *drive, true, DosError::AccessDenied);
  }
  DosError error = file->flushError;
  file->flushError = DosError::None;
  return {error, 0};
}

}  // namespace pc
