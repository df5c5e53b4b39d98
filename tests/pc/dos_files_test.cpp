// File handles on host folders: create replacing, read, write, seek, close, delete,
// rename; bad handles; a full drive; write-protected and empty drives raising the
// critical error and failing after the handler's answer.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "pc/core/exits.h"
#include "pc/dos/dos.h"
#include "tests/pc/dos_host_faults.h"
#include "tests/pc/dos_test_fixture.h"

namespace pc {
namespace {

using dostest::DosFixture;
namespace fs = std::filesystem;

const uint8_t* Bytes(const char* text) {
  return reinterpret_cast<const uint8_t*>(text);
}

class DosFiles : public DosFixture {
 protected:
  uint16_t CreateWith(const char* path, const char* text) {
    auto created = dos().Create(path, 0);
    EXPECT_TRUE(created.ok()) << path << " error " << created.error;
    auto written = dos().Write(created.value, Bytes(text), uint16_t(std::strlen(text)));
    EXPECT_EQ(written.value, std::strlen(text));
    return created.value;
  }
};

TEST_F(DosFiles, CreateReplacesAndHandlesStartAtFive) {
  WriteHostFile(cFolder / "PIC.LBM", "old contents that are long");
  Boot();
  uint16_t first = CreateWith("PIC.LBM", "new");
  EXPECT_EQ(first, 5);
  uint16_t second = CreateWith("OTHER.LBM", "x");
  EXPECT_EQ(second, 6);
  EXPECT_TRUE(dos().Close(first).ok());
  EXPECT_TRUE(dos().Close(second).ok());
  EXPECT_EQ(ReadHostFile(cFolder / "PIC.LBM"), "new");
  EXPECT_EQ(CreateWith("THIRD", ""), 5);  // the lowest free handle again
}

TEST_F(DosFiles, ReadWriteSeekAndTruncate) {
  Boot();
  uint16_t h = CreateWith("DATA.BIN", "0123456789");
  struct SeekCase {
    uint8_t method;
    int32_t offset;
    uint32_t position;
  };
  const SeekCase seeks[] = {{0, 0, 0}, {2, 0, 10}, {0, 4, 4}, {1, 2, 6}, {1, -3, 3}, {2, -1, 9}};
  for (const SeekCase& s : seeks) {
    auto moved = dos().Seek(h, s.method, s.offset);
    ASSERT_TRUE(moved.ok());
    EXPECT_EQ(moved.value, s.position) << int(s.method) << " " << s.offset;
  }
  uint8_t buffer[16] = {};
  auto read = dos().Read(h, buffer, 16);  // one byte left after position 9
  EXPECT_EQ(read.value, 1);
  EXPECT_EQ(buffer[0], '9');
  EXPECT_EQ(dos().Read(h, buffer, 16).value, 0);  // at the end: 0 bytes, no error

  dos().Seek(h, 0, 4);
  EXPECT_EQ(dos().Write(h, Bytes(""), 0).value, 0);  // count 0 cuts the file here
  dos().Seek(h, 0, 6);
  dos().Write(h, Bytes("AB"), 2);  // past the end: the gap is filled with zeros
  dos().Close(h);
  EXPECT_EQ(ReadHostFile(cFolder / "DATA.BIN"), std::string("0123\0\0AB", 8));

  auto opened = dos().Open("data.bin", 0);
  ASSERT_TRUE(opened.ok());
  std::memset(buffer, 0, sizeof buffer);
  EXPECT_EQ(dos().Read(opened.value, buffer, 3).value, 3);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer)), "012");
  EXPECT_EQ(dos().Seek(opened.value, 3, 0).error, DosError::InvalidFunction);
}

TEST_F(DosFiles, AccessModesAreEnforced) {
  WriteHostFile(cFolder / "A.TXT", "abc");
  Boot();
  uint8_t buffer[4];
  auto reading = dos().Open("A.TXT", 0);
  ASSERT_TRUE(reading.ok());
  EXPECT_EQ(dos().Write(reading.value, Bytes("x"), 1).error, DosError::AccessDenied);
  auto writing = dos().Open("A.TXT", 1);
  ASSERT_TRUE(writing.ok());
  EXPECT_EQ(dos().Read(writing.value, buffer, 1).error, DosError::AccessDenied);
  EXPECT_EQ(dos().Write(writing.value, Bytes("x"), 1).value, 1);
  EXPECT_EQ(dos().Open("A.TXT", 3).error, DosError::InvalidAccess);
  EXPECT_TRUE(dos().Open("A.TXT", 0x42).ok());  // sharing bits are accepted
  EXPECT_EQ(ReadHostFile(cFolder / "A.TXT"), "xbc");
}

TEST_F(DosFiles, BadHandlesAnswerInvalidHandle) {
  Boot();
  uint16_t h = CreateWith("X.TXT", "x");
  dos().Close(h);
  uint8_t buffer[4];
  for (uint16_t bad : {h, uint16_t(20), uint16_t(0xFFFF)}) {
    EXPECT_EQ(dos().Read(bad, buffer, 1).error, DosError::InvalidHandle) << bad;
    EXPECT_EQ(dos().Write(bad, buffer, 1).error, DosError::InvalidHandle) << bad;
    EXPECT_EQ(dos().Seek(bad, 0, 0).error, DosError::InvalidHandle) << bad;
    EXPECT_EQ(dos().Close(bad).error, DosError::InvalidHandle) << bad;
  }
}

TEST_F(DosFiles, TwentyHandlesAtMost) {
  WriteHostFile(cFolder / "A.TXT", "abc");
  Boot();
  for (int i = 5; i < 20; ++i) EXPECT_EQ(dos().Open("A.TXT", 0).value, i);
  EXPECT_EQ(dos().Open("A.TXT", 0).error, DosError::TooManyOpenFiles);
  EXPECT_EQ(dos().Create("B.TXT", 0).error, DosError::TooManyOpenFiles);
  dos().Close(9);
  EXPECT_EQ(dos().Open("A.TXT", 0).value, 9);
}

TEST_F(DosFiles, DeleteRenameAndTheirRefusals) {
  WriteHostFile(cFolder / "A.TXT", "a");
  WriteHostFile(cFolder / "B.TXT", "b");
  WriteHostFile(cFolder / "SUB" / "C.TXT", "c");
  WriteHostFile(root / "d" / "D.TXT", "d");
  Boot({MountOf('C', cFolder), MountOf('D', root / "d")});
  struct Case {
    const char* from;
    const char* to;  // nullptr: delete
    DosError error;
  };
  const Case cases[] = {
      {"NONE.TXT", nullptr, DosError::FileNotFound},
      {"SUB", nullptr, DosError::AccessDenied},
      {"NODIR\\A.TXT", nullptr, DosError::PathNotFound},
      {"*.TXT", nullptr, DosError::FileNotFound},
      {"A.TXT", "B.TXT", DosError::AccessDenied},
      {"A.TXT", "D:\\A.TXT", DosError::NotSameDevice},
      {"NONE.TXT", "X.TXT", DosError::FileNotFound},
      {"A.TXT", "NODIR\\A.TXT", DosError::PathNotFound},
      {"A.TXT", "SUB\\MOVED.TXT", DosError::None},
      {"SUB\\MOVED.TXT", "SUB\\c.txt", DosError::AccessDenied},
      {"SUB", "FOLDER", DosError::None},
      {"B.TXT", nullptr, DosError::None},
      {"FOLDER\\C.TXT", nullptr, DosError::None},
  };
  for (const Case& c : cases) {
    DosError error = c.to ? dos().Rename(c.from, c.to).error : dos().Delete(c.from).error;
    EXPECT_EQ(error, c.error) << c.from << " -> " << (c.to ? c.to : "delete");
  }
  EXPECT_EQ(ReadHostFile(cFolder / "FOLDER" / "MOVED.TXT"), "a");
  EXPECT_FALSE(fs::exists(cFolder / "B.TXT"));
  EXPECT_FALSE(fs::exists(cFolder / "FOLDER" / "C.TXT"));
  EXPECT_EQ(dos().Open("FOLDER", 0).error, DosError::AccessDenied);
}

// A file nobody may write is read-only to DOS whoever runs the program: the superuser,
// whom the host would let write it, is refused as anyone else is, and the file keeps
// its bytes and its mode.
TEST_F(DosFiles, AFileWithoutWriteBitsIsReadOnlyForEveryone) {
  WriteHostFile(cFolder / "KEEP.LBM", "picture");
  fs::permissions(cFolder / "KEEP.LBM",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  Boot();
  struct Case {
    const char* what;
    DosError error, expected;
  };
  // In this order: the braces run the calls from left to right.
  const Case cases[] = {
      {"create", dos().Create("KEEP.LBM", 0).error, DosError::AccessDenied},
      {"create new", dos().CreateNew("KEEP.LBM", 0).error, DosError::FileExists},
      {"open for writing", dos().Open("KEEP.LBM", 1).error, DosError::AccessDenied},
      {"open for both", dos().Open("KEEP.LBM", 2).error, DosError::AccessDenied},
      {"delete", dos().Delete("KEEP.LBM").error, DosError::AccessDenied},
  };
  for (const Case& c : cases) EXPECT_EQ(c.error, c.expected) << c.what;
  uint8_t dta[Dos::kDtaSize];
  dos().SetDta(dta);
  ASSERT_TRUE(dos().FindFirst("KEEP.LBM", 0).ok());
  EXPECT_EQ(dta[21], attr::kArchive | attr::kReadOnly);
  auto reading = dos().Open("KEEP.LBM", 0);
  ASSERT_TRUE(reading.ok());
  dos().Close(reading.value);
  EXPECT_EQ(ReadHostFile(cFolder / "KEEP.LBM"), "picture");
  EXPECT_EQ(fs::status(cFolder / "KEEP.LBM").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

// A written file put in place in the folder it was made in: over a file of the name in
// one rename, or refused (the old file kept, the new one removed), or removed.
TEST_F(DosFiles, PutInPlaceRenamesInTheFolderTheFileWasMadeIn) {
  WriteHostFile(cFolder / "SUB" / "OLD.LBM", "old");
  WriteHostFile(cFolder / "SUB" / "KEEP.LBM", "keep");
  fs::permissions(cFolder / "SUB" / "KEEP.LBM", fs::perms::owner_read);
  fs::create_directories(cFolder / "SUB" / "DIR.LBM");
  Boot();
  struct Case {
    const char* name;
    Dos::Placing placing;
    DosError error;
    const char* after;  // the host names in SUB afterwards, besides DIR.LBM and KEEP.LBM
  };
  const Case cases[] = {
      {"OLD.LBM", Dos::Placing::KeepExisting, DosError::FileExists, "OLD.LBM=old"},
      {"KEEP.LBM", Dos::Placing::Replace, DosError::AccessDenied, "OLD.LBM=old"},
      {"DIR.LBM", Dos::Placing::Replace, DosError::AccessDenied, "OLD.LBM=old"},
      {"TWO.DOTS.LBM", Dos::Placing::Replace, DosError::PathNotFound, "OLD.LBM=old"},
      {"", Dos::Placing::Remove, DosError::None, "OLD.LBM=old"},
      {"old.lbm", Dos::Placing::Replace, DosError::None, "OLD.LBM=new"},
      {"New.lbm", Dos::Placing::KeepExisting, DosError::None, "New.lbm=new OLD.LBM=new"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    char path[96] = "C:\\SUB\\";
    auto made = dos().CreateUnique(path, sizeof path, 0);
    ASSERT_TRUE(made.ok());
    ASSERT_TRUE(dos().Write(made.value, Bytes("new"), 3).ok());
    EXPECT_EQ(dos().PutInPlace(made.value, c.name, c.placing).error, c.error);
    EXPECT_EQ(dos().Close(made.value).error, DosError::InvalidHandle);  // closed either way
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(cFolder / "SUB")) {
      names.insert(entry.path().filename());
    }
    std::string after;
    for (const std::string& name : names) {
      if (name == "DIR.LBM" || name == "KEEP.LBM") continue;
      after += (after.empty() ? "" : " ") + name + "=" + ReadHostFile(cFolder / "SUB" / name);
    }
    EXPECT_EQ(after, c.after);
  }
  EXPECT_EQ(ReadHostFile(cFolder / "SUB" / "KEEP.LBM"), "keep");
}

TEST_F(DosFiles, FullDriveGivesShortWritesWithoutError) {
  WriteHostFile(root / "small" / "OLD.DAT", std::string(600, 'o'));
  DriveMount small = MountOf('C', root / "small");
  small.sizeLimit = 1000;
  Boot({small});
  auto created = dos().Create("NEW.DAT", 0);
  ASSERT_TRUE(created.ok());
  std::string block(300, 'n');
  struct Step {
    uint16_t asked, written;
  };
  for (Step step : {Step{300, 300}, Step{300, 100}, Step{300, 0}}) {
    auto written = dos().Write(created.value, Bytes(block.c_str()), step.asked);
    EXPECT_TRUE(written.ok());
    EXPECT_EQ(written.value, step.written);
  }
  // Overwriting bytes the file already has takes no room.
  dos().Seek(created.value, 0, 0);
  EXPECT_EQ(dos().Write(created.value, Bytes(block.c_str()), 300).value, 300);
  dos().Close(created.value);
  EXPECT_EQ(fs::file_size(root / "small" / "NEW.DAT"), 400u);
  // Deleting frees the room again.
  ASSERT_TRUE(dos().Delete("OLD.DAT").ok());
  auto more = dos().Open("NEW.DAT", 2);
  dos().Seek(more.value, 2, 0);
  EXPECT_EQ(dos().Write(more.value, Bytes(block.c_str()), 300).value, 300);
}

// The size limit as files change through several handles: every handle on a file knows
// what the others wrote, and replacing, cutting and deleting give room back at once.
class DosFullDrive : public DosFiles {
 protected:
  void BootSmall(uint64_t limit) {
    DriveMount small = MountOf('C', root / "small");
    small.sizeLimit = limit;
    fs::create_directories(root / "small");
    Boot({small});
  }
  uint16_t Put(uint16_t handle, uint16_t count) {
    std::string block(count, 'x');
    auto written = dos().Write(handle, Bytes(block.c_str()), count);
    EXPECT_TRUE(written.ok());
    return written.value;
  }
  fs::path Host(const char* name) const { return root / "small" / name; }
};

TEST_F(DosFullDrive, HandlesOnOneFileShareItsSize) {
  BootSmall(1000);
  auto first = dos().Create("ONE.DAT", 0);
  ASSERT_TRUE(first.ok());
  EXPECT_EQ(Put(first.value, 600), 600);
  auto second = dos().Open("ONE.DAT", 2);
  ASSERT_TRUE(second.ok());
  EXPECT_EQ(Put(second.value, 600), 600);  // over the bytes the first wrote: no room taken
  EXPECT_EQ(Put(second.value, 300), 300);
  EXPECT_EQ(Put(first.value, 300), 300);  // over the second's bytes: no room taken either
  EXPECT_EQ(Put(first.value, 200), 100);  // from 900 to the limit
  EXPECT_EQ(dos().Seek(first.value, 2, 0).value, 1000u);
  EXPECT_EQ(Put(first.value, 1), 0);
  auto other = dos().Create("TWO.DAT", 0);
  EXPECT_EQ(Put(other.value, 1), 0);
  EXPECT_EQ(fs::file_size(Host("ONE.DAT")), 1000u);
}

TEST_F(DosFullDrive, ReplacingCuttingAndDeletingGiveRoomBack) {
  WriteHostFile(root / "small" / "OLD.DAT", std::string(500, 'o'));
  BootSmall(1000);
  auto fill = dos().Create("FILL.DAT", 0);
  EXPECT_EQ(Put(fill.value, 600), 500);
  auto replaced = dos().Create("OLD.DAT", 0);  // empties the 500 bytes
  ASSERT_TRUE(replaced.ok());
  EXPECT_EQ(Put(replaced.value, 400), 400);
  EXPECT_EQ(Put(fill.value, 200), 100);
  dos().Seek(fill.value, 0, 100);
  EXPECT_EQ(dos().Write(fill.value, Bytes(""), 0).value, 0);  // cut from 600 to 100 bytes
  dos().Close(fill.value);
  EXPECT_EQ(Put(replaced.value, 600), 500);
  ASSERT_TRUE(dos().Delete("FILL.DAT").ok());
  EXPECT_EQ(Put(replaced.value, 200), 100);
  // A cut that would extend the file past the limit stops at it.
  dos().Seek(replaced.value, 0, 5000);
  EXPECT_EQ(dos().Write(replaced.value, Bytes(""), 0).error, DosError::None);
  EXPECT_EQ(fs::file_size(Host("OLD.DAT")), 1000u);
}

// DOS's writes reach the host at the next flush point (here the seek). DOS keeps the
// size of a file it has open; what the host adds to it meanwhile shows when the program
// asks for the end, and from then on counts against the limit. Any other change the
// host makes counts from the next create.
TEST_F(DosFullDrive, TheHostsChangesShowAtSeekFromTheEndAndTheNextCreate) {
  BootSmall(1000);
  auto file = dos().Create("LOG.TXT", 0);
  EXPECT_EQ(Put(file.value, 500), 500);
  EXPECT_EQ(dos().Seek(file.value, 2, 0).value, 500u);
  EXPECT_EQ(fs::file_size(Host("LOG.TXT")), 500u);
  std::ofstream(Host("LOG.TXT"), std::ios::binary | std::ios::app) << std::string(300, 'h');
  EXPECT_EQ(dos().Seek(file.value, 2, 0).value, 800u);
  auto other = dos().Create("OTHER.TXT", 0);
  EXPECT_EQ(Put(other.value, 300), 200);
  EXPECT_EQ(fs::file_size(Host("LOG.TXT")), 800u);
  dos().Close(file.value);
  fs::remove(Host("LOG.TXT"));
  auto third = dos().Create("THIRD.TXT", 0);
  EXPECT_EQ(Put(third.value, 900), 800);
}

TEST_F(DosFiles, WriteProtectedDriveRaisesCriticalError00hThenFails) {
  WriteHostFile(root / "ro" / "KEEP.TXT", "keep");
  DriveMount ro = MountOf('D', root / "ro");
  ro.readOnly = true;
  Boot({MountOf('C', cFolder), ro});
  InstallHandler({CriticalAction::Fail});

  EXPECT_EQ(dos().Create("D:\\NEW.TXT", 0).error, DosError::FailedByCriticalHandler);
  EXPECT_EQ(dos().Delete("D:\\KEEP.TXT").error, DosError::FailedByCriticalHandler);
  EXPECT_EQ(dos().Rename("D:\\KEEP.TXT", "D:\\GONE.TXT").error, DosError::FailedByCriticalHandler);
  auto opened = dos().Open("D:\\KEEP.TXT", 2);  // opening touches nothing yet
  ASSERT_TRUE(opened.ok());
  EXPECT_EQ(dos().Write(opened.value, Bytes("x"), 1).error, DosError::FailedByCriticalHandler);
  ASSERT_EQ(calls.size(), 4u);
  for (const CriticalErrorInfo& info : calls) {
    EXPECT_EQ(info.code, pc::CriticalCode::WriteProtected);
    EXPECT_EQ(info.drive, 3);
    EXPECT_TRUE(info.writing);
  }
  uint8_t buffer[8] = {};
  EXPECT_EQ(dos().Read(opened.value, buffer, 8).value, 4);  // reading is fine
  EXPECT_EQ(calls.size(), 4u);
  EXPECT_FALSE(fs::exists(root / "ro" / "NEW.TXT"));
  EXPECT_EQ(ReadHostFile(root / "ro" / "KEEP.TXT"), "keep");

  // Ignore: DOS goes on as if written; nothing reaches the disk.
  InstallHandler({CriticalAction::Ignore});
  EXPECT_EQ(dos().Write(opened.value, Bytes("xyz"), 3).value, 3);
  EXPECT_EQ(ReadHostFile(root / "ro" / "KEEP.TXT"), "keep");
}

TEST_F(DosFiles, EmptyDrivesRaiseNotReadyThenFail) {
  DriveMount empty = MountOf('D', root / "d");
  empty.ready = false;
  fs::create_directories(root / "d");
  Boot({MountOf('C', cFolder), empty});
  InstallHandler({CriticalAction::Fail});
  uint8_t dta[Dos::kDtaSize];
  dos().SetDta(dta);
  struct Case {
    const char* what;
    std::function<DosError()> call;
    uint8_t drive;
  };
  const Case cases[] = {
      {"open A:", [&] { return dos().Open("A:\\PIC.LBM", 0).error; }, 0},
      {"create B:", [&] { return dos().Create("B:PIC.LBM", 0).error; }, 1},
      {"find A:", [&] { return dos().FindFirst("A:*.LBM", 0).error; }, 0},
      {"chdir A:", [&] { return dos().ChangeDirectory("A:\\").error; }, 0},
      {"dpb A:", [&] { return dos().DriveParameterBlock(1).error; }, 0},
      {"open D:", [&] { return dos().Open("D:X.TXT", 0).error; }, 3},
      {"delete D:", [&] { return dos().Delete("D:X.TXT").error; }, 3},
  };
  for (const Case& c : cases) {
    calls.clear();
    EXPECT_EQ(c.call(), DosError::FailedByCriticalHandler) << c.what;
    ASSERT_EQ(calls.size(), 1u) << c.what;
    EXPECT_EQ(calls[0].code, pc::CriticalCode::DriveNotReady) << c.what;
    EXPECT_EQ(calls[0].drive, c.drive) << c.what;
  }
  // Selecting the empty drive touches no disk.
  calls.clear();
  dos().SelectDrive(0);
  EXPECT_EQ(dos().CurrentDrive(), 0);
  EXPECT_TRUE(calls.empty());
}

TEST_F(DosFiles, RetryAfterTheDisketteIsInsertedSucceeds) {
  WriteHostFile(root / "floppy" / "PIC.LBM", "pic");
  Boot();
  InstallHandler({CriticalAction::Retry});
  onCall = [&](const CriticalErrorInfo&) { dos().Mount(MountOf('A', root / "floppy")); };
  auto opened = dos().Open("A:\\PIC.LBM", 0);
  EXPECT_TRUE(opened.ok());
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(DosFiles, RetriesAreLimitedAndTheDefaultHandlerFails) {
  Boot();
  // No handler installed: DOS's own answers Fail, nothing is called.
  EXPECT_EQ(dos().Open("A:\\PIC.LBM", 0).error, DosError::FailedByCriticalHandler);
  InstallHandler({CriticalAction::Retry});
  EXPECT_EQ(dos().Open("A:\\PIC.LBM", 0).error, DosError::FailedByCriticalHandler);
  EXPECT_EQ(calls.size(), 4u);  // the first try and three retries
}

TEST_F(DosFiles, AbortEndsTheProgram) {
  Boot();
  InstallHandler({CriticalAction::Abort});
  EXPECT_THROW(dos().Open("A:\\PIC.LBM", 0), ProgramTerminated);
}

// Written bytes wait with their open file and are on the host after each flush point.
TEST_F(DosFiles, WritesReachTheHostAtEachFlushPoint) {
  uint8_t dta[Dos::kDtaSize] = {};
  struct Case {
    const char* point;
    std::function<void(uint16_t handle)> reach;
  };
  const Case cases[] = {
      {"close", [&](uint16_t h) { EXPECT_TRUE(dos().Close(h).ok()); }},
      {"seek", [&](uint16_t h) { EXPECT_EQ(dos().Seek(h, 1, 0).value, 10u); }},
      {"read",
       [&](uint16_t h) {
         uint8_t byte;
         EXPECT_EQ(dos().Read(h, &byte, 1).value, 0);  // at the end
       }},
      {"commit", [&](uint16_t h) { EXPECT_TRUE(dos().Commit(h).ok()); }},
      {"duplicate", [&](uint16_t h) { EXPECT_EQ(dos().DuplicateHandle(h).value, 6); }},
      {"size query",
       [&](uint16_t) {
         auto other = dos().Open("FLUSH.DAT", 0);
         EXPECT_EQ(dos().Seek(other.value, 2, 0).value, 10u);
       }},
      {"find",
       [&](uint16_t) {
         dos().SetDta(dta);
         ASSERT_TRUE(dos().FindFirst("FLUSH.DAT", 0).ok());
         EXPECT_EQ(dta[26], 10);  // the size found is the file's
       }},
      {"create", [&](uint16_t) { EXPECT_TRUE(dos().Create("OTHER.DAT", 0).ok()); }},
      {"exit", [&](uint16_t) { EXPECT_THROW(dos().Terminate(0), ProgramTerminated); }},
      {"the machine's end", [&](uint16_t) { machine.reset(); }},
  };
  for (const Case& c : cases) {
    Boot();
    auto created = dos().Create("FLUSH.DAT", 0);
    ASSERT_TRUE(created.ok());
    EXPECT_EQ(dos().Write(created.value, Bytes("0123456789"), 10).value, 10) << c.point;
    EXPECT_EQ(fs::file_size(cFolder / "FLUSH.DAT"), 0u) << c.point << ": not held back";
    c.reach(created.value);
    EXPECT_EQ(ReadHostFile(cFolder / "FLUSH.DAT"), "0123456789") << c.point;
  }
}

// Handles on one file see each other's bytes, in the order they were written.
TEST_F(DosFiles, HandlesOnOneFileKeepTheOrderOfTheirWrites) {
  Boot();
  uint16_t first = CreateWith("SHARED.DAT", "aaaaaaaaaa");
  auto second = dos().Open("SHARED.DAT", 2);
  ASSERT_TRUE(second.ok());
  dos().Seek(second.value, 0, 2);
  EXPECT_EQ(dos().Write(second.value, Bytes("bbb"), 3).value, 3);
  dos().Seek(first, 0, 4);
  EXPECT_EQ(dos().Write(first, Bytes("c"), 1).value, 1);  // after the second's: over it
  uint8_t buffer[16] = {};
  dos().Seek(second.value, 0, 0);
  EXPECT_EQ(dos().Read(second.value, buffer, 16).value, 10);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 10), "aabbcaaaaa");
  // A duplicate shares the position: its write follows the original's.
  auto copy = dos().DuplicateHandle(first);
  ASSERT_TRUE(copy.ok());
  dos().Write(copy.value, Bytes("d"), 1);
  dos().Write(first, Bytes("e"), 1);
  dos().Close(copy.value);
  dos().Close(first);
  dos().Close(second.value);
  EXPECT_EQ(ReadHostFile(cFolder / "SHARED.DAT"), "aabbcdeaaa");
}

// The host's disk fills while written bytes wait (DOS's own limit does not see it): the
// write that needs the room falls short, or the close answers disk full (27h). No
// critical error: a full disk is not one.
class DosHostDiskFull : public DosFiles,
                        public ::testing::WithParamInterface<dostest::HostFault> {};

TEST_P(DosHostDiskFull, ShowsAtTheFlush) {
  constexpr uint64_t kRoom = 48 * 1024;
  constexpr uint16_t kBlock = 1000;
  fs::path small = root / "small";
  fs::create_directories(small);
  dostest::HostDiskLimit limit(GetParam(), small, kRoom);
  if (!limit.Available()) GTEST_SKIP() << "this machine does not allow the fault";
  Boot({MountOf('C', small)});
  InstallHandler({CriticalAction::Fail});
  struct Case {
    const char* what;
    int blocks;
    int shortAt;  // the first write that falls short, or -1
    DosError closeError;
  };
  const Case cases[] = {
      {"within the room", 40, -1, DosError::None},
      {"past the room, within the buffer", 60, -1, DosError::DiskFull},
      {"past the buffer", 70, 65, DosError::DiskFull},
  };
  std::string block(kBlock, 'x');
  for (const Case& c : cases) {
    std::error_code ignored;
    fs::remove(small / "FULL.DAT", ignored);
    auto created = dos().Create("FULL.DAT", 0);
    ASSERT_TRUE(created.ok()) << c.what;
    limit.Arm();
    int shortAt = -1;
    for (int i = 0; i < c.blocks && shortAt < 0; ++i) {
      auto written = dos().Write(created.value, Bytes(block.c_str()), kBlock);
      EXPECT_TRUE(written.ok()) << c.what << " write " << i;
      if (written.value != kBlock) shortAt = i;
    }
    EXPECT_EQ(shortAt, c.shortAt) << c.what;
    EXPECT_EQ(dos().Close(created.value).error, c.closeError) << c.what;
    uint64_t expected = c.closeError != DosError::None ? kRoom : uint64_t(c.blocks) * kBlock;
    EXPECT_EQ(fs::file_size(small / "FULL.DAT"), expected) << c.what;
  }
  EXPECT_TRUE(calls.empty());
}

INSTANTIATE_TEST_SUITE_P(Faults, DosHostDiskFull,
                         ::testing::Values(dostest::HostFault::FileSizeLimit,
                                           dostest::HostFault::SmallTmpfs),
                         [](const auto& info) { return dostest::FaultName(info.param); });

}  // namespace
}  // namespace pc
