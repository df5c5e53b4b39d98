#include "converter/driver.h"

#include "converter/driver_texts.h"
#include "graphics/palette.h"
#include "graphics/plane_buffers.h"

namespace conv {
namespace {

constexpr uint16_t kProgramParagraphs = 0x7D0;  // 32,000 bytes from the PSP
constexpr uint8_t kTextMode = 0x03;
constexpr uint8_t kMode12h = 0x12;

// Window layouts: progress box, usage, failure and closing windows.
struct BoxLayout {
  uint8_t left, top, right, bottom;
};
constexpr BoxLayout kProgressBox{10, 5, 60, 20};
constexpr WindowSettings kUsageWindow{1, 73, 10, kWhiteOnBlue};
constexpr WindowSettings kMessageWindow{1, 57, 5, kWhiteOnBlue};

// The whole screen, as the plane-buffer transfers take it.
constexpr uint16_t kScreenWidthMinus1 = 79, kScreenHeightMinus1 = 479;

[[noreturn]] void Exit(ConverterState& state, ExitCode code) {
  state.machine.dos.Terminate(uint8_t(code));
}

const char* MessageFor(MessageCode code) {
  for (const LoadMessage& entry : kLoadMessages)
    if (entry.code == code) return entry.text;
  return "";
}

[[noreturn]] void ShowUsage(ConverterState& state) {
  ConsoleWindows& w = state.windows;
  ChooseTextSegment(w);
  w.settings = kUsageWindow;
  OpenWindow(w);
  WriteTitle(w, kLongBanner, kWhiteOnBlue);
  WriteText(w, kUsageText, kWhiteOnBlue, 0, 1);
  Exit(state, ExitCode::Usage);
}

// Closes the progress box, clears the screen and shows the reason in a red window.
[[noreturn]] void ShowFailure(ConverterState& state, const char* title, const char* text) {
  ConsoleWindows& w = state.windows;
  CloseWindow(w);
  state.machine.video.SetMode(kTextMode);
  ChooseTextSegment(w);
  w.settings = kMessageWindow;
  w.settings.attribute = kWhiteOnRed;
  OpenWindow(w);
  WriteTitle(w, title, kWhiteOnRed);
  WriteText(w, text, kWhiteOnRed, 1, 1);
  Exit(state, ExitCode::Failed);
}

[[noreturn]] void ShowLoadFailure(ConverterState& state, MessageCode code) {
  ShowFailure(state, kLoadFailureTitle, MessageFor(code));
}

// One of the two plain messages about the output file, on a cleared text screen.
[[noreturn]] void FailPlain(ConverterState& state, const char* text) {
  state.machine.video.SetMode(kTextMode);
  PrintString(state.machine, text);
  Exit(state, ExitCode::Failed);
}

bool ReadCommandWords(ConverterState& state) {
  const uint8_t* psp = state.machine.memory.At(state.machine.dos.PspSegment());
  CommandWords& words = state.words;
  bool input = NextWord(psp, state.scanner, words.input);
  bool output = NextWord(psp, state.scanner, words.output);
  bool name = NextWord(psp, state.scanner, words.publicName);
  NextWord(psp, state.scanner, words.option);
  return input && output && name;
}

bool AllocatePlaneBuffers(ConverterState& state) {
  for (uint16_t& segment : state.planeTable.segment) {
    pc::AllocResult block = state.machine.dos.Allocate(kPlaneBufferParagraphs);
    if (!block.ok()) return false;
    segment = block.segment;
  }
  return true;
}

// The ILBM attempt. True when the picture is in the buffers; refusals that say the file
// is an ILBM picture end the run, the others leave it to the PCX reader.
bool LoadAsIlbm(ConverterState& state) {
  files::LoadResult result =
      files::LoadIlbm(state.machine, state.loadTarget, state.words.input.data());
  if (result.success) {
    // The reader has set the display's colours from the file; keep them for "k".
    gfx::ReadColorMap(state.graphics, state.colorMap.data());
    return true;
  }
  if (result.status > files::LoadStatus::NotIlbm)
    ShowLoadFailure(state, MessageCode(result.status));
  return false;
}

void LoadAsPcx(ConverterState& state) {
  ShowProgress(state, 3);
  PcxStatus status = ReadPcxFile(state.machine, state.pcx, state.words.input.data());
  if (status != PcxStatus::Ok) ShowLoadFailure(state, MessageCode(uint16_t(status) + 5));
  CloseWindow(state.windows);
  if (!ShowPcx(state.machine, state.pcx).ok || !FitsPlanes(state.pcx))
    ShowLoadFailure(state, MessageCode::PcxUnsupportedColours);
  const PcxInfo& info = state.pcx.info;
  state.pictureSize = {info.width, info.height, PlaneBytesPerRow(state.pcx)};
  gfx::SaveBlock(state.graphics, 0, 0, kScreenWidthMinus1, kScreenHeightMinus1, 0, 0);
  gfx::ReadColorMap(state.graphics, state.colorMap.data());
}

// Writes the source; on a failed write the cut file is removed.
void WriteOutput(ConverterState& state) {
  pc::Machine& machine = state.machine;
  pc::AllocResult block = machine.dos.Allocate(kOutputBufferParagraphs);
  if (!block.ok()) FailPlain(state, kNoOutputMemory);
  state.output.segment = block.segment;

  const char* outputName = state.words.output.data();
  pc::DosResult<uint16_t> created = machine.dos.Create(outputName, 0);
  if (!created.ok()) FailPlain(state, kCannotCreateOutput);
  state.outputHandle = created.value;

  WriterInput input;
  input.colorMapFlag = state.colorMapFlag;
  input.publicName = state.words.publicName.data();
  input.height = state.pictureSize.height;
  input.bytesPerRow = state.pictureSize.bytesPerRow;
  input.planes = state.planeTable;
  input.colorMap = state.colorMap;
  input.handle = state.outputHandle;
  bool written = WriteAssembler(machine, state.output, input);
  bool closed = machine.dos.Close(state.outputHandle).ok();
  if (!written || !closed) {
    machine.dos.Delete(outputName);
    ShowFailure(state, kWriteFailureTitle, kWriteFailed);
  }
}

}  // namespace

void OpenProgressBox(ConverterState& state) {
  ConsoleWindows& w = state.windows;
  ChooseTextSegment(w);
  DrawTextBox(w, kProgressBox.left, kProgressBox.top, kProgressBox.right, kProgressBox.bottom,
              kWhiteOnBlue);
  WriteTitle(w, kShortBanner, kWhiteOnBlue);
}

void ShowProgress(ConverterState& state, int line) {
  WriteText(state.windows, kProgressLines[size_t(line)], kWhiteOnBlue, 1,
            kProgressRows[size_t(line)]);
}

void ShowOutputFailure(ConverterState& state, const char* text) {
  ShowFailure(state, kWriteFailureTitle, text);
}

void RunConverter(pc::Machine& machine) {
  ConverterState state(machine);
  RunConverter(state);
}

void RunConverter(ConverterState& state) {
  pc::Machine& machine = state.machine;
  ConsoleWindows& w = state.windows;
  machine.dos.Resize(machine.dos.PspSegment(), kProgramParagraphs);
  if (machine.video.CurrentMode() != kTextMode) machine.video.SetMode(kTextMode);

  if (!ReadCommandWords(state)) ShowUsage(state);
  if (SelectsColorMap(state.words.option)) state.colorMapFlag = 1;

  OpenProgressBox(state);

  if (!AllocatePlaneBuffers(state)) ShowLoadFailure(state, MessageCode::IlbmNoMemory);
  ShowProgress(state, 0);
  gfx::SetPlaneTable(state.graphics, state.planeTable, kRowBytes, kRowBytes);
  gfx::ClearPlaneBuffers(state.graphics, 0, kScreenPlaneBytes);
  ShowProgress(state, 1);
  files::SetLoadTarget(state.loadTarget, state.planeTable, state.pictureSize, kRowBytes,
                       kPlaneBufferRows);
  ShowProgress(state, 2);

  if (!LoadAsIlbm(state)) LoadAsPcx(state);

  machine.video.SetMode(kMode12h);
  gfx::RestoreBlock(state.graphics, 0, 0, kScreenWidthMinus1, kScreenHeightMinus1, 0, 0);

  WriteOutput(state);
  // The closing window is for an output that stands where it was asked for.
  if (state.placeOutput)
    if (const char* reason = state.placeOutput()) ShowFailure(state, kWriteFailureTitle, reason);

  machine.video.SetMode(kTextMode);
  ChooseTextSegment(w);
  w.settings.leftColumn = kMessageWindow.leftColumn;
  w.settings.rightColumn = kMessageWindow.rightColumn;
  w.settings.height = kMessageWindow.height;
  OpenWindow(w);
  WriteText(w, kClosingText, w.settings.attribute, 1, 0);
  Exit(state, ExitCode::Converted);
}

}  // namespace conv
