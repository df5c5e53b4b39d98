// Start-up in its fixed order, and the two exits.
#include "paint/startup.h"

#include <string>

#include "files/critical_error.h"
#include "files/ilbm_reader.h"
#include "graphics/primitives.h"
#include "paint/discard_notice.h"
#include "paint/messages.h"
#include "paint/rescue_copy.h"
#include "paint/version.h"
#include "pc/machine.h"

namespace paint {

namespace {

// Memory the run takes: the program keeps 72,000 bytes, then four plane blocks of
// 38,400 bytes and the 64 KiB name list of the file browser.
constexpr uint16_t kProgramParagraphs = 4500;
constexpr uint16_t kPlaneParagraphs = 2400;
constexpr uint16_t kListParagraphs = 4096;
constexpr uint8_t kCriticalErrorVector = 0x24;
constexpr uint8_t kDisplayCombinationSupported = 0x1A;
constexpr uint8_t kEgaQuery = 0x10;
constexpr uint16_t kMouseInstalled = 0xFFFF;
constexpr uint16_t kPictureStride = 80, kPictureRows = 480;

[[noreturn]] void MemoryFailure(PaintState& state) {
  state.machine.dos.StringOutput(msg::kTooLittleMemory);
  FailureExit(state);
}

void TakeMemory(PaintState& state) {
  pc::Dos& dos = state.machine.dos;
  for (size_t i = 0; i < state.planeTable.segment.size(); ++i) {
    const pc::AllocResult block = dos.Allocate(kPlaneParagraphs);
    if (!block.ok()) MemoryFailure(state);
    state.planeTable.segment[i] = block.segment;
    state.planeTable.offset[i] = 0;
  }
  const pc::AllocResult list = dos.Allocate(kListParagraphs);
  if (!list.ok()) MemoryFailure(state);
  state.startup.listBuffer = list.segment;
  state.files.listSegment = list.segment;
}

void CheckVga(PaintState& state) {
  pc::VideoBios& video = state.machine.video;
  if (video.ReadDisplayCombination() == kDisplayCombinationSupported) return;
  // A BIOS that knows the EGA call replaces the 10h with the memory size.
  if (video.EgaInformation(kEgaQuery) != kEgaQuery) state.machine.dos.StringOutput(msg::kEgaFound);
  state.machine.dos.StringOutput(msg::kNeedVga);
  FailureExit(state);
}

}  // namespace

void StartUp(PaintState& state) {
  pc::Machine& machine = state.machine;
  pc::Dos& dos = machine.dos;
  StartupState& saved = state.startup;

  dos.Resize(dos.PspSegment(), kProgramParagraphs);  // result ignored

  saved.savedDrive = dos.CurrentDrive();
  saved.savedDirectory.fill(0);
  saved.savedDirectory[0] = '\\';
  dos.GetCurrentDirectory(0, saved.savedDirectory.data() + 1);  // result ignored

  TakeMemory(state);
  dos.StringOutput(msg::kMemoryOk);

  CheckVga(state);
  if (ui::ResetMouse(state.input) != kMouseInstalled) {
    dos.StringOutput(msg::kNeedMouse);
    FailureExit(state);
  }

  saved.savedCriticalHandler = dos.GetVector(kCriticalErrorVector);
  {
    // The text-mode handler only while the drives are counted; the graphics handler then
    // stays until the exit puts the saved vector back, or the state goes.
    const pc::CriticalRegistration counting =
        files::InstallCriticalHandler(machine, files::MakeStartupErrorHandler(machine));
    saved.driveCount = files::CountDrives(machine);
  }
  state.criticalHandler = files::InstallCriticalHandler(
      machine, files::MakeCriticalErrorHandler(state.input, state.files));

  files::SetLoadTarget(state.files.loadTarget, state.planeTable, kPictureStride, kPictureRows);
  graphics::SetFillLimits(state.graphics, 0, 0, 636, 479);

  machine.video.SetMode(pc::kMode12h);
  ui::ResetMouse(state.input);  // the driver adopts the graphics mode
  ui::ShowPointer(state.input);
}

namespace {

void RestoreDosState(PaintState& state) {
  pc::Dos& dos = state.machine.dos;
  const StartupState& saved = state.startup;
  dos.SelectDrive(saved.savedDrive);                 // result ignored
  dos.ChangeDirectory(saved.savedDirectory.data());  // result ignored
  dos.SetVector(kCriticalErrorVector, saved.savedCriticalHandler);
}

}  // namespace

void ExitProgram(PaintState& state) {
  RestoreDosState(state);
  state.machine.video.SetMode(pc::kMode03h);
  FailureExit(state);
}

void FailureExit(PaintState& state, int status) {
  const std::string banner =
      std::string("\n\r") + kProgramName + " " + kProgramVersion + msg::kBannerTail;
  state.machine.dos.StringOutput(banner.c_str());
  state.machine.dos.Terminate(uint8_t(status));
}

void LeaveOnHostClose(PaintState& state, const pc::HostClosed& closed) {
  pc::Machine& machine = state.machine;
  // The saved critical-error handler goes back first: it fails a disk error quietly,
  // and nobody is there to click the program's own box.
  RestoreDosState(state);
  // Leaving after the close question ("Afsluiten") drops the picture as the stop sign does.
  if (!closed.rescue) TellDiscardedPicture(state, pc::DiscardReason::Close);
  if (closed.rescue && state.pictureChanged) {
    const std::string name = WriteRescueCopy(state);
    machine.exitGuard.rescue =
        name.empty() ? pc::ExitGuard::Rescue::Failed : pc::ExitGuard::Rescue::Written;
    machine.exitGuard.rescueName = name;
  }
  machine.video.SetMode(pc::kMode03h);
  FailureExit(state, closed.status);
}

}  // namespace paint
