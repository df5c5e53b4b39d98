// The process side of DOS: the PSP and its command tail, termination, the interrupt
// vectors and the critical-error call, drive counting with 32h, select drive, the
// console output with its copy to the host in text mode, and what calls cost.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "pc/core/costs.h"
#include "pc/core/exits.h"
#include "pc/dos/dos.h"
#include "tests/pc/dos_test_fixture.h"
#include "tests/support/recording_host.h"

namespace pc {
namespace {

using dostest::DosFixture;
namespace fs = std::filesystem;

class DosProcess : public DosFixture {};

// A failed check names the DOS error and gives its number, not the enum's raw bytes.
TEST(DosErrorPrinting, NameAndNumber) {
  const std::pair<DosError, const char*> cases[] = {
      {DosError::None, "None (00h)"},
      {DosError::InvalidAccess, "InvalidAccess (0Ch)"},
      {DosError::FailedByCriticalHandler, "FailedByCriticalHandler (53h)"},
  };
  for (const auto& [error, text] : cases) EXPECT_EQ(::testing::PrintToString(error), text);
}

struct TailCase {
  std::vector<std::string> arguments;
  std::string text;
};

TEST_F(DosProcess, CommandTailFromTheArguments) {
  const TailCase cases[] = {
      {{}, ""},
      {{"in.lbm", "out.asm", "Pub"}, " in.lbm out.asm Pub"},
      {{"k"}, " k"},
      {{std::string(200, 'x')}, " " + std::string(125, 'x')},  // 126 characters at most
  };
  for (const TailCase& c : cases) {
    settings.arguments = c.arguments;
    Boot();
    const uint8_t* tail = dos().CommandTail();
    EXPECT_EQ(tail, machine->memory.At(dos().PspSegment(), 0x80));
    EXPECT_EQ(tail[0], c.text.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(tail + 1), tail[0]), c.text);
    EXPECT_EQ(tail[1 + tail[0]], 0x0D);
    EXPECT_EQ(machine->memory.At(dos().PspSegment())[0], 0xCD);  // INT 20h opens the PSP
  }
}

TEST_F(DosProcess, TerminateUnwindsWithTheCodeAndClosesFiles) {
  Boot();
  auto created = dos().Create("OUT.TXT", 0);
  ASSERT_TRUE(created.ok());
  try {
    dos().Terminate(7);
    FAIL() << "Terminate returned";
  } catch (const ProgramTerminated& end) {
    EXPECT_EQ(end.returnCode, 7);
  }
  EXPECT_EQ(dos().Close(created.value).error, DosError::InvalidHandle);
}

TEST_F(DosProcess, CriticalVectorSavedReplacedAndRestored) {
  Boot();
  FarPointer original = dos().GetVector(0x24);
  EXPECT_NE(original, FarPointer{});
  // The table is the real one at 0000:0090.
  const uint8_t* entry = machine->memory.At(0, 0x24 * 4);
  EXPECT_EQ(entry[0] | entry[1] << 8, original.offset);
  EXPECT_EQ(entry[2] | entry[3] << 8, original.segment);
  EXPECT_EQ(dos().RaiseCriticalError({CriticalCode::DiskFull, 2, true}), CriticalAction::Fail);

  InstallHandler({CriticalAction::Retry});
  EXPECT_NE(dos().GetVector(0x24), original);
  EXPECT_EQ(dos().RaiseCriticalError({CriticalCode::DiskFull, 2, true}), CriticalAction::Retry);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].code, CriticalCode::DiskFull);
  EXPECT_EQ(calls[0].drive, 2);

  dos().SetVector(0x24, original);  // as a program puts it back at exit
  EXPECT_EQ(dos().RaiseCriticalError({CriticalCode::DriveNotReady, 0, false}),
            CriticalAction::Fail);
  EXPECT_EQ(calls.size(), 1u);

  dos().SetVector(0x24, FarPointer{0x1234, 0x5678});  // no routine there
  EXPECT_EQ(dos().RaiseCriticalError({CriticalCode::DriveNotReady, 0, false}),
            CriticalAction::Fail);
  dos().SetVector(0x60, FarPointer{1, 2});
  EXPECT_EQ(dos().GetVector(0x60), (FarPointer{1, 2}));
}

// A registration's end takes its routine out of DOS. The vector goes back to what the
// routine replaced while it still holds the routine; one the program set since stays.
// Moving a registration keeps the routine where it is.
TEST_F(DosProcess, ARoutineLeavesDosWithItsRegistration) {
  Boot();
  const FarPointer original = dos().GetVector(0x24);
  int outerCalls = 0, innerCalls = 0;
  auto counting = [](int& count) {
    return [&count](const CriticalErrorInfo&) {
      ++count;
      return CriticalAction::Retry;
    };
  };
  const CriticalErrorInfo error{CriticalCode::DriveNotReady, 0, false};

  CriticalRegistration outer = dos().InstallCriticalHandler(counting(outerCalls));
  const FarPointer outerAddress = outer.Address();
  EXPECT_EQ(dos().GetVector(0x24), outerAddress);
  {
    CriticalRegistration inner = dos().InstallCriticalHandler(counting(innerCalls));
    EXPECT_EQ(dos().RaiseCriticalError(error), CriticalAction::Retry);
    EXPECT_EQ(innerCalls, 1);
  }
  EXPECT_EQ(dos().GetVector(0x24), outerAddress);  // the inner one's end puts it back
  EXPECT_EQ(dos().RaiseCriticalError(error), CriticalAction::Retry);
  EXPECT_EQ(outerCalls, 1);

  CriticalRegistration moved = std::move(outer);
  outer = CriticalRegistration();  // the moved-from one holds nothing to release
  EXPECT_EQ(dos().GetVector(0x24), outerAddress);
  EXPECT_EQ(dos().RaiseCriticalError(error), CriticalAction::Retry);
  EXPECT_EQ(outerCalls, 2);

  moved = CriticalRegistration();
  EXPECT_EQ(dos().GetVector(0x24), original);
  EXPECT_EQ(dos().RaiseCriticalError(error), CriticalAction::Fail);

  // The program moved the vector on before the end: it stays as the program set it, and
  // the old address leads nowhere.
  {
    CriticalRegistration gone = dos().InstallCriticalHandler(counting(innerCalls));
    dos().SetVector(0x24, FarPointer{0x1234, 0x5678});
    dos().SetVector(0x60, gone.Address());
  }
  EXPECT_EQ(dos().GetVector(0x24), (FarPointer{0x1234, 0x5678}));
  dos().SetVector(0x24, dos().GetVector(0x60));
  EXPECT_EQ(dos().RaiseCriticalError(error), CriticalAction::Fail);
  EXPECT_EQ(innerCalls, 1);
  EXPECT_EQ(outerCalls, 2);
}

TEST_F(DosProcess, ACriticalErrorInsideTheHandlerFailsWithoutCallingIt) {
  Boot();
  InstallHandler({CriticalAction::Fail});
  DosError nestedError = DosError::None;
  onCall = [&](const CriticalErrorInfo&) {
    if (calls.size() == 1) nestedError = dos().Open("B:\\X", 0).error;
  };
  EXPECT_EQ(dos().Open("A:\\X", 0).error, DosError::FailedByCriticalHandler);
  EXPECT_EQ(nestedError, DosError::FailedByCriticalHandler);
  EXPECT_EQ(calls.size(), 1u);
}

struct CountCase {
  const char* name;
  std::vector<char> mounted;
  char network;   // 0: none
  char notReady;  // 0: none
  int count;      // drives from C: upward before 32h fails
  size_t criticalErrors;
};

TEST_F(DosProcess, CountingDrivesWithTheirParameterBlocks) {
  const CountCase cases[] = {
      {"C only", {'C'}, 0, 0, 1, 0},
      {"C D E", {'C', 'D', 'E'}, 0, 0, 3, 0},
      {"gap at D", {'C', 'E'}, 0, 0, 1, 0},
      {"network E", {'C', 'D', 'E'}, 'E', 0, 2, 0},
      {"D not ready", {'C', 'D', 'E'}, 0, 'D', 1, 1},
  };
  for (const CountCase& c : cases) {
    std::vector<DriveMount> mounts;
    for (char letter : c.mounted) {
      fs::create_directories(root / std::string(1, letter));
      DriveMount mount = MountOf(letter, root / std::string(1, letter));
      mount.network = letter == c.network;
      mount.ready = letter != c.notReady;
      mounts.push_back(mount);
    }
    Boot(mounts);
    calls.clear();
    InstallHandler({CriticalAction::Fail});
    int count = 0;
    while (dos().DriveParameterBlock(uint8_t(3 + count)).ok()) ++count;
    EXPECT_EQ(count, c.count) << c.name;
    EXPECT_EQ(calls.size(), c.criticalErrors) << c.name;
  }
  Boot();
  auto dpb = dos().DriveParameterBlock(0);  // the current drive
  ASSERT_TRUE(dpb.ok());
  EXPECT_EQ(machine->memory.At(0x0070, dpb.value)[0], 2);  // C:
  EXPECT_EQ(dos().DriveParameterBlock(27).error, DosError::InvalidDrive);
}

TEST_F(DosProcess, SelectDriveAnswersLastDrive) {
  Boot();
  EXPECT_EQ(dos().SelectDrive(2), 5);   // LASTDRIVE=E
  EXPECT_EQ(dos().SelectDrive(10), 5);  // K: does not exist: nothing changes
  EXPECT_EQ(dos().CurrentDrive(), 2);
  fs::create_directories(root / "g");
  Boot({MountOf('C', cFolder), MountOf('G', root / "g")});
  EXPECT_EQ(dos().SelectDrive(6), 7);
  EXPECT_EQ(dos().CurrentDrive(), 6);
}

TEST_F(DosProcess, ConsoleOutputThroughTheTeletypeAndToTheHost) {
  Boot();
  pvtest::RecordingHost host;
  machine->SetHost(&host);
  machine->video.SetMode(0x03);
  auto cell = [&](int row, int column) {
    return char(machine->vga.TextByte(uint32_t(row * 80 + column) * 2));
  };
  dos().StringOutput("OK!\r\n$not this");
  dos().CharacterOutput('A');
  dos().CharacterOutput('B');
  dos().CharacterOutput(0x08);  // back one column, nothing erased
  dos().CharacterOutput('C');
  dos().CharacterOutput('\t');  // DOS expands the tab to column 8
  dos().CharacterOutput('T');
  dos().CharacterOutput(0x07);
  uint8_t viaHandle[] = {'\r', '\n', 'h'};
  EXPECT_EQ(dos().Write(1, viaHandle, 3).value, 3);  // standard output is the console
  EXPECT_EQ(std::string({cell(0, 0), cell(0, 1), cell(0, 2)}), "OK!");
  EXPECT_EQ(std::string({cell(1, 0), cell(1, 1), cell(1, 8)}), "ACT");
  EXPECT_EQ(cell(2, 0), 'h');
  EXPECT_EQ(host.console, "OK!\r\nAB\bC      T\a\r\nh");
  EXPECT_EQ(host.bells, 1);

  machine->video.SetMode(0x12);  // in graphics modes nothing goes to the terminal
  dos().StringOutput("graphics$");
  EXPECT_EQ(host.console.find("graphics"), std::string::npos);
  machine->SetHost(nullptr);
}

// A host that keeps a drive elsewhere (the browser's storage) saves it when DOS closes a
// file; by then everything written must be in the host file.
TEST_F(DosProcess, ClosingADiskFileTellsTheHostAfterTheDataIsOnTheHost) {
  fs::create_directories(root / "d");
  Boot({MountOf('C', cFolder), MountOf('D', root / "d")});
  pvtest::RecordingHost host;
  std::vector<std::string> seen;  // the host file as it is at each close
  host.onFileClosed = [&](char drive) {
    seen.push_back(
        ReadHostFile((drive == 'C' ? cFolder : root / "d") / (drive == 'C' ? "A.TXT" : "B.TXT")));
  };
  machine->SetHost(&host);
  const uint8_t text[] = {'a', 'b', 'c'};
  auto a = dos().Create("C:\\A.TXT", 0);
  auto b = dos().Create("D:\\B.TXT", 0);
  ASSERT_TRUE(a.ok() && b.ok());
  EXPECT_EQ(dos().Write(a.value, text, 3).value, 3);
  EXPECT_EQ(dos().Write(b.value, text, 2).value, 2);

  EXPECT_TRUE(dos().Close(a.value).ok());
  EXPECT_EQ(dos().Close(a.value).error, DosError::InvalidHandle);  // closed already: no call
  EXPECT_TRUE(dos().Close(1).ok());                                // the console is no file
  EXPECT_EQ(host.closedDrives, "C");
  EXPECT_THROW(dos().Terminate(0), ProgramTerminated);  // closes B.TXT on the way out
  EXPECT_EQ(host.closedDrives, "CD");
  EXPECT_EQ(seen, (std::vector<std::string>{"abc", "ab"}));
  machine->SetHost(nullptr);
}

TEST_F(DosProcess, CallsChargeVirtualTime) {
  WriteHostFile(cFolder / "F.BIN", std::string(1000, 'f'));
  Boot();
  auto opened = dos().Open("F.BIN", 0);
  uint8_t buffer[1000];
  uint64_t before = machine->clock.Now();
  EXPECT_EQ(dos().Read(opened.value, buffer, 1000).value, 1000);
  EXPECT_EQ(machine->clock.Now() - before, cost::kDosCall + 1000 * cost::kDosDiskByte);
}

}  // namespace
}  // namespace pc
