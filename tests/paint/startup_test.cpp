// Start-up refusals and the exit, as a user sees them: the Dutch messages and the
// credits banner on the console, the display left in text mode, the DOS state put back.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "paint/messages.h"
#include "paint/version.h"
#include "pc/machine.h"
#include "tests/paint/palvoro_harness.h"
#include "tests/support/dos_error_names.h"

namespace {

namespace fs = std::filesystem;

constexpr const char kOk[] = "OK! Voldoende knoventioneel geheugen!!!\n\r";
constexpr const char kMemory[] =
    "Sorry, te weinig konventioneel geheugen.\n\r"
    "Maak meer geheugen vrij door:\n\r"
    "         - een geheugenbeheeder te instaleren.\n\r"
    "         - minder geheugenresidente programma's te gebruiken.\n\r"
    "         - dit programma niet vanuit MS-Windows te starten.\n\r";
constexpr const char kEga[] = "Uw hebt een EGA-kaart!!!\n\r";
constexpr const char kVga[] = "Sorry, voor dit programma is een VGA-kaart nodig!!!\n\r";
constexpr const char kMouse[] = "Sorry, voor dit programma is muis nodig!!!\n\r";

// The memory a run takes, counted from the PSP: its own block shrunk to 4500
// paragraphs, then four plane blocks of 2400 and the 4096-paragraph name list, each
// behind its one-paragraph arena header.
constexpr uint16_t kPsp = 0x0800;
constexpr uint16_t kExactFit = kPsp + 4500 + 4 * (2400 + 1) + (4096 + 1);

std::string Banner() {
  std::string banner = std::string("\n\r") + paint::kProgramName + " " + paint::kProgramVersion;
  std::string tail = paint::msg::kBannerTail;
  tail.pop_back();  // the '$' terminator is not printed
  return banner + tail;
}

struct Refusal {
  const char* name;
  std::function<void(pc::MachineSettings&)> setUp;
  std::string expected;
};

void PrintTo(const Refusal& c, std::ostream* os) {
  *os << c.name;
}

class StartupRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(StartupRefusal, PrintsItsMessagesAndTheBannerAndStaysInTextMode) {
  const pvtest::ScratchDrive c;
  pc::MachineSettings settings;
  settings.drives.push_back(c.Mount('C'));
  GetParam().setUp(settings);
  pc::Machine machine(settings);
  const pc::FarPointer vectorBefore = machine.dos.GetVector(0x24);
  pc::ScriptHost script;
  const auto run = paint::testing::RunPalvoroScripted(machine, script);
  EXPECT_TRUE(run.outcome.terminated);
  EXPECT_EQ(run.outcome.returnCode, 0);
  EXPECT_EQ(run.console, GetParam().expected + Banner());
  EXPECT_EQ(machine.video.CurrentMode(), 0x03);
  EXPECT_EQ(machine.dos.GetVector(0x24), vectorBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, StartupRefusal,
    ::testing::Values(
        Refusal{"NoRoomForTheFirstPlane",
                [](pc::MachineSettings& s) { s.topSegment = kPsp + 4500 + 100; }, kMemory},
        Refusal{"NoRoomForTheFourthPlane",
                [](pc::MachineSettings& s) { s.topSegment = kPsp + 4500 + 4 * 2401 - 1; }, kMemory},
        Refusal{"NoRoomForTheNameList",
                [](pc::MachineSettings& s) { s.topSegment = kExactFit - 1; }, kMemory},
        Refusal{"EgaOnly", [](pc::MachineSettings& s) { s.adapter = pc::AdapterKind::Ega; },
                std::string(kOk) + kEga + kVga},
        Refusal{"NoAdapter", [](pc::MachineSettings& s) { s.adapter = pc::AdapterKind::None; },
                std::string(kOk) + kVga},
        Refusal{"NoMouse", [](pc::MachineSettings& s) { s.mouseInstalled = false; },
                std::string(kOk) + kMouse}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST(Startup, ExactlyEnoughMemoryOpensTheTitleMenu) {
  const pvtest::ScratchDrive c;
  pc::MachineSettings settings;
  settings.drives.push_back(c.Mount('C'));
  settings.topSegment = kExactFit;
  pc::Machine machine(settings);
  pc::ScriptHost script;
  script.Wait(300);
  const auto run = paint::testing::RunPalvoroScripted(machine, script);
  EXPECT_TRUE(run.outcome.scriptFinished);
  EXPECT_EQ(run.console, kOk);
  EXPECT_EQ(machine.video.CurrentMode(), 0x12);
  EXPECT_TRUE(machine.mouse.PointerVisible());
}

// However the run ends (here the script runs out in the editor and the program's state
// is taken down), its critical-error routine goes with it: a later disk error on the same
// machine fails as DOS's own handler fails it, and nothing is drawn.
TEST(Startup, TheCriticalErrorRoutineEndsWithTheRun) {
  const pvtest::ScratchDrive c;
  pc::MachineSettings settings;
  settings.drives.push_back(c.Mount('C'));
  pc::Machine machine(settings);
  const pc::FarPointer vectorBefore = machine.dos.GetVector(0x24);
  bool installed = false;
  pc::ScriptHost script;
  script.Wait(300)
      .Check([&](pc::Machine& m) { installed = !(m.dos.GetVector(0x24) == vectorBefore); })
      .Click(paint::testing::kDrawButton.x, paint::testing::kDrawButton.y)
      .Wait(300);
  const auto run = paint::testing::RunPalvoroScripted(machine, script);
  EXPECT_TRUE(run.outcome.scriptFinished);
  EXPECT_TRUE(installed);
  EXPECT_EQ(machine.dos.GetVector(0x24), vectorBefore);

  std::vector<uint8_t> before, after;
  for (int plane = 0; plane < 4; ++plane)
    for (uint32_t offset = 0; offset < 38400; ++offset)
      before.push_back(machine.vga.PlaneByte(plane, offset));
  EXPECT_EQ(machine.dos.Open("A:\\PIC.LBM", 0).error, pc::DosError::FailedByCriticalHandler);
  for (int plane = 0; plane < 4; ++plane)
    for (uint32_t offset = 0; offset < 38400; ++offset)
      after.push_back(machine.vga.PlaneByte(plane, offset));
  EXPECT_EQ(after, before);
}

// A drive that is not ready while the drives are counted is reported in text mode by the
// start-up handler, which waits for a key; then the program goes on to the title menu.
TEST(Startup, ADriveNotReadyDuringTheCountWaitsForAKeyInTextMode) {
  const pvtest::ScratchDrive c, notReady;
  pc::MachineSettings settings;
  settings.drives.push_back(c.Mount('C'));
  pc::DriveMount d = notReady.Mount('D');
  d.ready = false;
  settings.drives.push_back(d);
  pc::Machine machine(settings);
  uint8_t modeWhileWaiting = 0, modeAfterKey = 0;
  pc::ScriptHost script;
  script.Wait(500)
      .Check([&](pc::Machine& m) { modeWhileWaiting = m.video.CurrentMode(); })
      .KeyPress({0x39, ' '})
      .Wait(300)
      .Check([&](pc::Machine& m) { modeAfterKey = m.video.CurrentMode(); });
  const auto run = paint::testing::RunPalvoroScripted(machine, script);
  EXPECT_TRUE(run.outcome.scriptFinished);
  EXPECT_EQ(modeWhileWaiting, 0x03);
  EXPECT_EQ(modeAfterKey, 0x12);
  EXPECT_EQ(run.console, std::string(kOk) + "\a\aGeen toegang tot schijfeenheid :\a\aD\n\r" +
                             "DRUK OP EEN TOETS OM VERDER TE GAAN!");
}

// The stop button puts back the start drive and the start directory of that drive, and
// the critical-error vector, whatever was changed during the run.
struct Journey {
  const char* name;
  const char* startDirectory;     // on C:, before the program starts
  const char* expectedDirectory;  // what DOS 47h answers for C: afterwards
};

void PrintTo(const Journey& c, std::ostream* os) {
  *os << c.name;
}

class StopRestores : public ::testing::TestWithParam<Journey> {};

TEST_P(StopRestores, DriveDirectoryAndCriticalErrorVector) {
  const pvtest::ScratchDrive c, d;
  fs::create_directories(c / "WORK" / "DEEP");
  fs::create_directories(d / "PICS");
  pc::MachineSettings settings;
  settings.drives.push_back(c.Mount('C'));
  settings.drives.push_back(d.Mount('D'));
  pc::Machine machine(settings);
  const pc::FarPointer vectorBefore = machine.dos.GetVector(0x24);
  bool handlerInstalled = false;

  pc::ScriptHost script;
  script.Wait(300)
      .Check([&](pc::Machine& m) {
        handlerInstalled = !(m.dos.GetVector(0x24) == vectorBefore);
        // Wander off as the file browser would: another directory on C:, then drive D:.
        ASSERT_TRUE(m.dos.ChangeDirectory("\\WORK\\DEEP").ok());
        m.dos.SelectDrive(3);
        ASSERT_TRUE(m.dos.ChangeDirectory("\\PICS").ok());
      })
      .Click(260, 300)  // stop
      .Wait(300);
  paint::testing::RecordingHost recorder(script);
  const auto outcome = pc::RunScripted(machine, script, [&](pc::Machine& m) {
    m.SetHost(&recorder);
    ASSERT_TRUE(m.dos.ChangeDirectory(GetParam().startDirectory).ok());
    paint::RunPalvoro(m);
  });

  EXPECT_TRUE(outcome.terminated);
  EXPECT_EQ(outcome.returnCode, 0);
  EXPECT_TRUE(handlerInstalled);
  EXPECT_EQ(machine.dos.CurrentDrive(), 2);  // C:
  char directory[64] = {};
  machine.dos.GetCurrentDirectory(0, directory);
  EXPECT_STREQ(directory, GetParam().expectedDirectory);
  EXPECT_EQ(machine.dos.GetVector(0x24), vectorBefore);
  EXPECT_EQ(machine.video.CurrentMode(), 0x03);
  // In graphics mode nothing reaches the console: the start line, then the banner.
  EXPECT_EQ(recorder.console, std::string(kOk) + Banner());
}

INSTANTIATE_TEST_SUITE_P(Journeys, StopRestores,
                         ::testing::Values(Journey{"FromASubdirectory", "\\WORK", "WORK"},
                                           Journey{"FromTheRoot", "\\", ""}),
                         [](const ::testing::TestParamInfo<Journey>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
