#pragma once
// DOS (INT 21h) as the programs use it: conventional memory in paragraph blocks, drives
// on host folders, files, find-first/find-next into the disk transfer area, interrupt
// vectors and the critical-error call, console output, the command tail, termination.
// Each method is one DOS function; its number is given beside it. Results carry the DOS
// error that a PC gives (None = success), never an exception, except Terminate.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pc/core/clock.h"
#include "pc/core/enum_table.h"
#include "pc/core/memory.h"

namespace pc {

class Host;
class VideoBios;
struct HostFolder;

// The error codes DOS returns in AX; the values are the PC's.
enum class DosError : uint16_t {
  None = 0x00,
  InvalidFunction = 0x01,
  FileNotFound = 0x02,
  PathNotFound = 0x03,
  TooManyOpenFiles = 0x04,
  AccessDenied = 0x05,
  InvalidHandle = 0x06,
  MemoryBlocksDestroyed = 0x07,
  InsufficientMemory = 0x08,
  InvalidBlock = 0x09,
  InvalidAccess = 0x0C,
  InvalidDrive = 0x0F,
  RemoveCurrentDirectory = 0x10,
  NotSameDevice = 0x11,
  NoMoreFiles = 0x12,
  WriteProtected = 0x13,
  DriveNotReady = 0x15,
  WriteFault = 0x1D,
  ReadFault = 0x1E,
  GeneralFailure = 0x1F,
  DiskFull = 0x27,
  FileExists = 0x50,
  FailedByCriticalHandler = 0x53,
};

// File attributes in directory entries and find-first masks.
namespace attr {
constexpr uint8_t kReadOnly = 0x01, kHidden = 0x02, kSystem = 0x04, kVolume = 0x08,
                  kDirectory = 0x10, kArchive = 0x20;
}

// Open (3Dh): the access mode in the low bits of AL.
namespace openmode {
constexpr uint8_t kRead = 0, kWrite = 1, kReadWrite = 2, kAccessMask = 0x07;
}

// Seek (42h): where the offset counts from.
namespace seekfrom {
constexpr uint8_t kStart = 0, kCurrent = 1, kEnd = 2;
}

// The disk transfer area record that find-first and find-next fill (43 bytes): DOS's
// own search state in the first 21, then what a program reads.
namespace dta {
constexpr size_t kAttribute = 21, kTime = 22, kDate = 24, kSize = 26, kName = 30;
constexpr size_t kNameBytes = 13;  // 8.3 name, NUL-terminated
constexpr size_t kRecordBytes = 43;
}  // namespace dta

// The critical-error codes DOS gives its handler (INT 24h, the low byte of DI).
enum class CriticalCode : uint8_t {
  WriteProtected,
  UnknownUnit,
  DriveNotReady,
  UnknownCommand,
  DataError,
  BadRequestLength,
  SeekError,
  UnknownMedia,
  SectorNotFound,
  OutOfPaper,
  WriteFault,
  ReadFault,
  GeneralFailure,
  SharingViolation,
  LockViolation,
  InvalidDiskChange,
  FcbUnavailable,
  SharingBufferOverflow,
  CodePageMismatch,
  OutOfInput,
  DiskFull,
};
constexpr EnumBounds<CriticalCode> Bounds(CriticalCode) {
  return {CriticalCode::WriteProtected, CriticalCode::DiskFull};
}

template <typename T>
struct DosResult {
  DosError error = DosError::None;
  T value{};
  bool ok() const { return error == DosError::None; }
};

struct AllocResult {
  DosError error = DosError::None;
  uint16_t segment = 0;  // the block, on success
  uint16_t largest = 0;  // largest free block in paragraphs, on a refusal
  bool ok() const { return error == DosError::None; }
};

// What DOS tells a critical-error handler (INT 24h): the low byte of DI and the drive.
struct CriticalErrorInfo {
  CriticalCode code = CriticalCode::WriteProtected;
  uint8_t drive = 0;  // 0 = A:
  bool writing = false;
};
enum class CriticalAction : uint8_t { Ignore = 0, Retry = 1, Abort = 2, Fail = 3 };
using CriticalHandler = std::function<CriticalAction(const CriticalErrorInfo&)>;

// A host folder seen as a DOS drive.
struct DriveMount {
  char letter = 'C';
  std::filesystem::path folder;
  bool readOnly = false;              // create and write raise critical error 00h
  std::optional<uint64_t> sizeLimit;  // bytes the drive holds in all; writes fall short
  bool ready = true;                  // false: removable drive without a disk (02h)
  bool network = false;               // no drive parameter block
  // The folder's names as the host read and named them just before mounting
  // (ReadHostFolder): DOS starts from them while the folder has not changed since,
  // rather than reading and naming the folder again.
  std::shared_ptr<const HostFolder> names;
};

// What DOS is given at start: where the program's memory lies, the drives, the command line.
struct DosSettings {
  // The program's PSP sits at pspSegment and DOS's memory ends at topSegment; everything
  // between belongs to the program's own block at start (as DOS gives an .EXE), about
  // 600 KiB by default.
  uint16_t pspSegment = 0x0800;
  uint16_t topSegment = 0xA000;
  // When none is given, C: is the working directory.
  std::vector<DriveMount> drives;
  char startDrive = 'C';
  // The words of the command line; DOS builds the command tail from them.
  std::vector<std::string> arguments;
};

class Dos;

// A program routine in the INT 24h vector for as long as this is held. Made by
// Dos::InstallCriticalHandler; destroying it takes the routine out of DOS's table, so DOS
// can never call it once what it works on is gone, and puts back the vector it replaced
// when the vector still holds the routine. Move-only; the Dos must outlive it.
class [[nodiscard]] CriticalRegistration {
 public:
  CriticalRegistration() = default;
  CriticalRegistration(CriticalRegistration&& other) noexcept;
  CriticalRegistration& operator=(CriticalRegistration&& other) noexcept;
  ~CriticalRegistration();

  FarPointer Address() const { return address_; }  // the routine's address; 0:0 when empty

 private:
  friend class Dos;
  CriticalRegistration(Dos& dos, FarPointer address, FarPointer replaced)
      : dos_(&dos), address_(address), replaced_(replaced) {}
  void Release();

  Dos* dos_ = nullptr;
  FarPointer address_{}, replaced_{};
};

class Dos {
 public:
  static constexpr size_t kDtaSize = dta::kRecordBytes;

  // DOS keeps its tables in `memory`, writes the console through `video`, charges its
  // calls to `clock` and tells the host through `link` when a file is closed.
  Dos(Clock& clock, ConventionalMemory& memory, VideoBios& video, Host& link,
      const DosSettings& settings);
  ~Dos();

  // --- console --------------------------------------------------------------------
  void CharacterOutput(uint8_t ch);     // 02h (through the BIOS teletype)
  void StringOutput(const char* text);  // 09h: up to, not including, '$'

  // --- drives and directories -----------------------------------------------------
  uint8_t SelectDrive(uint8_t drive);  // 0Eh: 0 = A:; returns the number of drives
  uint8_t CurrentDrive() const;        // 19h: 0 = A:
  // 32h: drive parameter block; drive 0 = default, 1 = A:. Error kInvalidDrive when DOS
  // keeps none (absent or network drive); a drive without a disk raises the critical error.
  // The value is the block's offset in segment 0070h (DS:BX on a PC).
  DosResult<uint16_t> DriveParameterBlock(uint8_t drive);
  DosResult<uint16_t> ChangeDirectory(const char* path);  // 3Bh
  // 47h: drive 0 = default, 1 = A:; writes at most 64 bytes, no drive, no leading '\'.
  DosResult<uint16_t> GetCurrentDirectory(uint8_t drive, char* buffer64);

  // --- files ----------------------------------------------------------------------
  // Writes reach the host at the next flush point of their handle: close, seek, read,
  // commit, duplicate, a size query or a search that sees the file, a create, delete or
  // rename, and the program's end. A write error met there is reported by the next
  // write (disk full: a short count), commit or close of the handle.
  DosResult<uint16_t> Create(const char* path, uint16_t attributes);                  // 3Ch: handle
  DosResult<uint16_t> Open(const char* path, uint8_t access);                         // 3Dh: handle
  DosResult<uint16_t> Close(uint16_t handle);                                         // 3Eh
  DosResult<uint16_t> Read(uint16_t handle, uint8_t* destination, uint16_t count);    // 3Fh
  DosResult<uint16_t> Write(uint16_t handle, const uint8_t* source, uint16_t count);  // 40h
  DosResult<uint16_t> Delete(const char* path);                                       // 41h
  DosResult<uint32_t> Seek(uint16_t handle, uint8_t method, int32_t offset);          // 42h
  DosResult<uint16_t> DuplicateHandle(uint16_t handle);                               // 45h
  DosResult<uint16_t> Rename(const char* from, const char* to);                       // 56h
  // 5Ah: a new file under a name DOS makes up in the folder `path` names ("" for the
  // current one, "C:\SUB\"); the full name is written back into `path`, which must
  // hold `capacity` bytes (13 more than the folder's text, as DOS asks).
  DosResult<uint16_t> CreateUnique(char* path, size_t capacity, uint16_t attributes);
  DosResult<uint16_t> CreateNew(const char* path, uint16_t attributes);  // 5Bh: 50h if it exists
  DosResult<uint16_t> Commit(uint16_t handle);                           // 68h

  // --- beyond DOS: putting a written file in place -----------------------------------
  // Not a PC function: on a PC nobody swaps a folder under a running program, on a host
  // anyone may. Closes `handle`, a file made by 3Ch, 5Ah or 5Bh, and gives it the name
  // `name` (one component: an 8.3 name or an alias) in the folder it was made in, held
  // open since, so no step can land in another folder. Replace puts it in place of a file
  // of that name in one host rename (never a read-only file or a folder: 05h), so the
  // old file is under its own name until the new one is; KeepExisting refuses a name
  // that is taken (50h); Remove deletes it (`name` unused). On any failure the file is
  // removed. The close's own error comes first (a full disk: 27h).
  enum class Placing : uint8_t { Replace, KeepExisting, Remove };
  DosResult<uint16_t> PutInPlace(uint16_t handle, const char* name, Placing placing);

  // --- find-first/find-next into the disk transfer area ------------------------------
  void SetDta(uint8_t* dta);  // 1Ah: a 43-byte record of the program's
  uint8_t* GetDta() const;    // 2Fh
  DosResult<uint16_t> FindFirst(const char* pattern, uint16_t attributes);  // 4Eh
  DosResult<uint16_t> FindNext();                                           // 4Fh

  // --- memory ----------------------------------------------------------------------
  AllocResult Allocate(uint16_t paragraphs);                  // 48h
  DosResult<uint16_t> Free(uint16_t segment);                 // 49h
  AllocResult Resize(uint16_t segment, uint16_t paragraphs);  // 4Ah
  uint16_t PspSegment() const;

  // --- interrupt vectors and critical errors -----------------------------------------
  FarPointer GetVector(uint8_t number) const;          // 35h
  void SetVector(uint8_t number, FarPointer handler);  // 25h
  // 25h with a program routine: gives it an address and stores that in the INT 24h
  // vector, for as long as the registration is held.
  CriticalRegistration InstallCriticalHandler(CriticalHandler handler);
  // INT 24h: calls whatever the vector holds and returns its answer. DOS calls it for
  // disk errors; a program may call it itself. A DOS call whose critical error ends in
  // Fail (or in Retry more than three times) returns kFailedByCriticalHandler (53h).
  CriticalAction RaiseCriticalError(const CriticalErrorInfo& info);

  // --- process --------------------------------------------------------------------
  // The command tail at PSP:80h: a length byte, the text, CR.
  const uint8_t* CommandTail() const;
  [[noreturn]] void Terminate(uint8_t returnCode);  // 4Ch

  // --- host side ------------------------------------------------------------------
  void Mount(const DriveMount& mount);

 private:
  friend class CriticalRegistration;
  void ReleaseCriticalHandler(FarPointer address, FarPointer replaced);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pc
