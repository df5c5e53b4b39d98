// The critical-error handling: the 22 messages, the graphics handler's box and flag, the
// start-up handler's text line, and the drive count.
#include "files/critical_error.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "tests/files/dialog_fixture.h"
#include "tests/support/recording_host.h"

namespace files::testing {
namespace {

// Every code from 0 to 255 is tried, and codes above 15h must share the 15h prefix. Example: code
// 40h gives "15h ".
TEST(DosErrorMessages, EachBeginsWithItsCode) {
  for (int code = 0; code < 256; ++code) {
    char prefix[8];
    std::snprintf(prefix, sizeof prefix, "%02Xh ", std::min(code, 0x15));
    EXPECT_EQ(std::string(DosErrorMessage(pc::CriticalCode(code))).rfind(prefix, 0), 0u) << code;
  }
  EXPECT_STREQ(DosErrorMessage(pc::CriticalCode::WriteProtected),
               "00h Schrijfbeveiliging staat aan!");
  EXPECT_STREQ(DosErrorMessage(pc::CriticalCode::DriveNotReady), "02h Drive niet klaar!");
  EXPECT_STREQ(DosErrorMessage(pc::CriticalCode::DiskFull), "14h (DOS 4+) Te weinig schijfruimte!");
  EXPECT_STREQ(DosErrorMessage(pc::CriticalCode(0x16)), "15h Onbekende fout!");
}

// Adds nothing to DialogTest and only names the handler tests.
class HandlerTest : public DialogTest {};

TEST_F(HandlerTest, BoxFlagAndFail) {
  ui::HidePointer(in);
  ui::HidePointer(in);  // however hidden the pointer was, one show makes it visible
  // The action starts at Ignore, so the check before the OK click shows that no earlier click
  // ended the box.
  pc::CriticalAction action = pc::CriticalAction::Ignore;
  pc::ScriptHost script;
  script.Wait(300).Check([&](pc::Machine& m) {
    EXPECT_TRUE(GreyTextAt(16, 10, "Systeemfout!"));
    EXPECT_TRUE(GreyTextAt(16, 13, "0Ch Algemene failure"));
    EXPECT_EQ(state.criticalErrorFlag, kCriticalErrorRaised);
    EXPECT_TRUE(m.mouse.PointerVisible());
    EXPECT_EQ(&in.CurrentTable(), &state.okButton);
  });
  // Clicks outside the button and with the right button do not end the box.
  script.Click(200, 200).Click(kOkX, kOkY, pc::MouseButton::Right).Wait(200);
  script.Check([&](pc::Machine&) { EXPECT_EQ(action, pc::CriticalAction::Ignore); });
  script.Click(kOkX, kOkY);
  // Run is true only when RaiseCriticalError returned by itself, here after the left click on OK
  // answered Fail.
  EXPECT_TRUE(Run(script, [&] {
    action = machine().dos.RaiseCriticalError({pc::CriticalCode::GeneralFailure, 2, false});
  }));
  // The whole script has been used, so the OK click, and no earlier step, ended the box.
  EXPECT_TRUE(script.Exhausted());
  EXPECT_EQ(action, pc::CriticalAction::Fail);
  EXPECT_EQ(script.Bells(), 1);
}

pc::MachineSettings Drives(std::initializer_list<pc::DriveMount> mounts) {
  pc::MachineSettings settings;
  settings.drives = mounts;
  return settings;
}

// Drive D is mounted as not ready, so CountDrives on D raises a critical error. The start-up
// handler rings, names D on the console and holds the program until a key comes.
TEST(StartupHandler, NamesTheDriveAndWaitsForAKey) {
  ScratchDrive c, d;
  pc::DriveMount driveC = Mount('C', c.path()), driveD = Mount('D', d.path());
  driveD.ready = false;
  pc::Machine machine(Drives({driveC, driveD}));
  machine.video.SetMode(0x03);
  const pc::CriticalRegistration handler =
      InstallCriticalHandler(machine, MakeStartupErrorHandler(machine));
  pc::ScriptHost script;
  pvtest::RecordingHost recorder(script);
  uint8_t count = 0;
  bool keyTaken = false;
  // At 200 ms nothing is in the keyboard queue yet, so the handler is still waiting at that point.
  script.Wait(200).Check([&](pc::Machine& m) { keyTaken = m.keyboard.Pending() == 0; });
  script.KeyPress({pc::scan::kSpace, ' '});
  pc::RunOutcome outcome = pc::RunScripted(machine, script, [&](pc::Machine& m) {
    m.SetHost(&recorder);
    count = CountDrives(m);
  });
  // The program returned before the script ran out, so the space key released the handler.
  EXPECT_FALSE(outcome.scriptFinished);
  EXPECT_TRUE(keyTaken);  // still waiting when the key came
  EXPECT_EQ(count, 1);
  EXPECT_EQ(recorder.console,
            "\a\aGeen toegang tot schijfeenheid :\a\aD\n\rDRUK OP EEN TOETS OM VERDER TE GAAN!");
  // The handler took the key itself and left nothing queued for the program.
  EXPECT_EQ(machine.keyboard.Pending(), 0u);
}

TEST(CountDrives, StopsAtTheFirstDriveWithoutParameterBlock) {
  ScratchDrive folder;
  pc::DriveMount c = Mount('C', folder.path()), d = Mount('D', folder.path()),
                 e = Mount('E', folder.path()), f = Mount('F', folder.path());
  // The network flag on E stops the count after C and D.
  e.network = true;
  struct Case {
    const char* name;
    std::vector<pc::DriveMount> drives;
    uint8_t count;
  } cases[] = {
      {"C only", {c}, 1},
      {"C D and network E", {c, d, e, f}, 2},
      {"gap at D", {c, f}, 1},
  };
  // Each case gets a fresh machine with only its own drives mounted.
  for (const Case& k : cases) {
    pc::MachineSettings settings;
    settings.drives = k.drives;
    pc::Machine machine(settings);
    EXPECT_EQ(CountDrives(machine), k.count) << k.name;
  }
}

}  // namespace
}  // namespace files::testing
