#pragma once
// The state behind Dos, shared by the files that implement its functions (one concern
// each: memory and process, drives and paths, files, find, console, vectors).
#include <sys/stat.h>
#include <sys/types.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pc/bios/video_bios.h"
#include "pc/core/costs.h"
#include "pc/core/host.h"
#include "pc/dos/dos.h"
#include "pc/dos/dos_names.h"
#include "pc/dos/folder_listing.h"
#include "pc/dos/host_fs.h"
#include "pc/dos/memory_arena.h"

namespace pc {

namespace dosconst {
constexpr int kHandleCount = 20;          // the PSP's job file table
constexpr int kStandardHandles = 5;       // stdin, stdout, stderr, aux, prn
constexpr size_t kMaxDirectoryText = 63;  // 47h text; 64 bytes with its NUL
constexpr int kCriticalRetries = 3;       // retries granted before a call gives up
constexpr uint8_t kCriticalVector = 0x24;
constexpr uint16_t kRomSegment = 0xF000;  // fake code addresses for vectors
constexpr uint16_t kDefaultCriticalOffset = 0x0100;
constexpr uint16_t kFirstHandlerOffset = 0x1000, kHandlerSpacing = 0x10;
constexpr uint16_t kDosDataSegment = 0x0070;  // drive parameter blocks live here
constexpr uint16_t kDpbSize = 0x20;
constexpr CriticalCode kCriticalWriteProtect = CriticalCode::WriteProtected,
                       kCriticalNotReady = CriticalCode::DriveNotReady,
                       kCriticalWriteFault = CriticalCode::WriteFault,
                       kCriticalReadFault = CriticalCode::ReadFault,
                       kCriticalGeneralFailure = CriticalCode::GeneralFailure;
}  // namespace dosconst

// A folder's identity on the host: its listing stays with it when it is renamed.
struct FolderKey {
  dev_t device = 0;
  ino_t inode = 0;
  auto operator<=>(const FolderKey&) const = default;
};

struct Drive {
  char letter = 'C';
  DriveMount mount;
  bool mounted = false;              // A: and B: exist unmounted, without a diskette
  std::filesystem::path root;        // the mount folder, links resolved
  std::string rootText;              // the same, as the host spells it
  hostfs::UniqueFd rootFd;           // the mount folder, open: every path starts here
  std::vector<std::string> hostDir;  // current directory: host names below root
  std::vector<std::string> dosDir;   // the same as DOS names
  // Bytes of regular files in the folder: counted when first needed after a mount or a
  // create, then kept by DOS's own writes, cuts and deletes.
  std::optional<uint64_t> usage;
  std::map<FolderKey, FolderListing> folders;  // every folder looked at since the mount
  uint8_t Index() const { return uint8_t(letter - 'A'); }
};

// The size of an open host file as DOS last saw it, shared by every handle open on the
// same file, so that a write needs no host call and a write through one handle is known
// to the others. It counts the bytes written but not yet on the host.
struct TrackedFile {
  dev_t device = 0;
  ino_t inode = 0;
  bool identified = false;  // device and inode are known
  bool counted = true;      // part of its drive's usage (false once deleted)
  uint64_t bytes = 0;
  int buffering = 0;  // open files that hold unwritten bytes of it
};

// An open file (DOS's system file table entry): what a handle, and its duplicates, use.
struct OpenFile {
  enum class Kind : uint8_t { Console, Null, Disk };
  Kind kind = Kind::Disk;
  hostfs::UniqueFd fd;
  char drive = 'C';
  Drive* onDrive = nullptr;  // the drive's record (they stay where they are)
  uint8_t access = 2;        // 0 read, 1 write, 2 both
  uint32_t position = 0;
  bool hostReadOnly = false;          // the host refused write access: writes meet write-protect
  std::shared_ptr<TrackedFile> size;  // Disk only
  // Write-behind: bytes written but not yet on the host, for the file offsets from
  // pendingAt on. They go to the host at the next flush point.
  std::vector<uint8_t> pending;
  uint64_t pendingAt = 0;
  // A flush that failed, reported at the next write, commit or close.
  DosError flushError = DosError::None;
  // A file DOS made (3Ch, 5Ah, 5Bh): the folder it was made in, held open, and its name
  // there, so that putting it in place (Dos::PutInPlace) works in that same folder.
  hostfs::UniqueFd madeIn;
  std::string madeAs;
};

// Where a DOS path leads: the folder that holds its last component, held open, and,
// when that component names an existing entry, the entry.
struct ResolvedPath {
  Drive* drive = nullptr;
  std::vector<std::string> hostParts, dosParts;  // the folder, below the drive's root
  bool namesDirectory = false;  // no last name: "C:\", "..", "SUB\" (the folder itself)
  dosname::TypedName name;      // the last component, when there is one
  std::optional<ListedEntry> entry;
  hostfs::Folder folder;
  FolderListing* listing = nullptr;  // the folder's, once its names were needed
};

enum class PathUse : uint8_t { Existing, Create, Directory, Pattern };

// Moves the drive's usage as one of its files goes from `from` to `to` bytes.
void MoveUsage(Drive& drive, uint64_t from, uint64_t to);

// What a write-protect check decided.
enum class WriteCheck : uint8_t { Proceed, Ignored, Failed };

// How a create treats a file that is already there.
enum class CreateMode : uint8_t { Replace, New };

struct SearchFolder {
  char drive;
  std::vector<std::string> hostParts;
  bool operator==(const SearchFolder&) const = default;
};

struct Dos::Impl {
  Impl(Dos& dos, Clock& clock, ConventionalMemory& memory, VideoBios& video, Host& link,
       const DosSettings& settings);

  Dos& dos;
  Clock& clock;
  ConventionalMemory& memory;
  VideoBios& video;
  Host& link;
  MemoryArena arena;
  std::map<char, Drive> drives;
  char currentDrive = 'C';
  // The job file table: handles point at open files; a duplicate shares its original's.
  std::array<std::shared_ptr<OpenFile>, dosconst::kHandleCount> handles{};
  uint8_t* dta = nullptr;
  std::map<uint32_t, CriticalHandler> handlers;  // by packed far address
  uint16_t nextHandlerOffset = dosconst::kFirstHandlerOffset;
  bool inCriticalHandler = false;
  bool closingAll = false;  // at exit: nobody is left to ask about an error
  std::vector<SearchFolder> searchFolders;
  uint32_t uniqueSerial = 0;  // for the names of 5Ah

  uint64_t calls = 0;  // DOS calls made so far
  void Charge(uint64_t cost) { clock.Charge(cost); }
  // Every DOS function starts here.
  void BeginCall() {
    ++calls;
    Charge(cost::kDosCall);
  }
  Drive* FindDrive(char letter);
  // Asks the INT 24h handler; Abort ends the program here.
  CriticalAction Ask(CriticalCode code, const Drive& drive, bool writing);
  // None when the drive holds a readable folder; else the critical error 02h is raised
  // and the DOS error after the handler's answer is returned.
  DosError EnsureReady(Drive& drive, bool writing);
  // Raises write-protect (00h) while the drive is read-only or `hostReadOnly`.
  WriteCheck CheckWritable(Drive& drive, bool hostReadOnly = false);
  // The DOS error for a failed host call (errno), raising a critical error where a PC
  // would. `notFound` is what ENOENT means for the call (02h or 03h).
  DosError HostError(int error, Drive& drive, bool writing, DosError notFound);

  // --- paths (dos_drives.cpp) ---
  DosError Resolve(const char* path, PathUse use, ResolvedPath& out);
  // The folder below the drive's root, walked to one name at a time.
  hostfs::Folder WalkTo(const Drive& drive, const std::vector<std::string>& hostParts) const;
  // The listing of the folder open on `fd`, up to date; nullptr when it cannot be read.
  FolderListing* ListingOf(Drive& drive, int fd);
  uint64_t Usage(Drive& drive);

  // --- open files (dos_handles.cpp) ---
  // Starts tracking the file open on `fd` (whose status is `known`, when the caller has
  // it): shares the record of a handle already open on it, else makes one. Either way
  // the size is taken from the host.
  std::shared_ptr<TrackedFile> Track(int fd, Drive& drive, const struct stat* known = nullptr);
  // The record of a handle open on that host file, if any.
  std::shared_ptr<TrackedFile> FindTracked(dev_t device, ino_t inode) const;
  // Records a new size for `file`, moving the drive's usage by the difference.
  void SetSize(TrackedFile& file, Drive& drive, uint64_t bytes);
  int FreeHandle() const;
  OpenFile* Handle(uint16_t handle);
  // Puts the file's written bytes on the host. A failure is kept in flushError (an I/O
  // error also goes to the critical-error handler at once); false then.
  bool Flush(OpenFile& file);
  void DropPending(OpenFile& file);
  // Every handle's written bytes on that host file, or on any file.
  void FlushFile(const TrackedFile& file);
  void FlushAll();
  void CloseAll();
  DosResult<uint16_t> CreateFile(const char* path, uint16_t attributes, CreateMode mode);

  void ConsoleByte(uint8_t ch);
  FarPointer Vector(uint8_t number) const;
  void StoreVector(uint8_t number, FarPointer handler);  // without the 25h call's cost
  // Find-next from the search state in the current DTA.
  DosError ContinueSearch();
};

}  // namespace pc
