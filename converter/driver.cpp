#include "converter/driver.h"

#include <array>
#include <optional>

#include "converter/driver_texts.h"
#include "converter/png_texts.h"
#include "graphics/palette.h"
#include "graphics/plane_buffers.h"
#include "pc/core/enum_table.h"

namespace converter {
namespace {

constexpr uint16_t kProgramParagraphs = 0x7D0;  // 32,000 bytes from the PSP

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
  state.machine.video.SetMode(pc::kMode03h);
  ChooseTextSegment(w);
  w.settings = kMessageWindow;
  w.settings.attribute = kWhiteOnRed;
  OpenWindow(w);
  WriteTitle(w, title, kWhiteOnRed);
  WriteText(w, text, kWhiteOnRed, 1, 1);
  Exit(state, ExitCode::Failed);
}

[[noreturn]] void ShowLoadFailure(ConverterState& state, MessageCode code) {
  ShowFailure(state, kLoadFailureTitle, kLoadMessages[code]);
}

// One of the two plain messages about the output file, on a cleared text screen.
[[noreturn]] void FailPlain(ConverterState& state, const char* text) {
  state.machine.video.SetMode(pc::kMode03h);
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

// How the converter answers each ILBM refusal: a file that is not an ILBM picture, or
// could not be read as one, goes to the next format; an ILBM picture it cannot convert
// ends the run with its message.
constexpr std::optional<MessageCode> kNextFormat = std::nullopt;
constexpr pc::EnumTable<files::LoadStatus, std::optional<MessageCode>> kIlbmAnswers{
    {files::LoadStatus::CannotOpen, kNextFormat},
    {files::LoadStatus::NoMemory, kNextFormat},
    {files::LoadStatus::TooBig, kNextFormat},
    {files::LoadStatus::NotIlbm, kNextFormat},
    {files::LoadStatus::Compressed, MessageCode::IlbmCompressed},
    {files::LoadStatus::NotSixteenColours, MessageCode::IlbmNotSixteenColours},
};

// A file that is no PCX file goes on to the PNG reader; every other PCX refusal ends
// the run.
constexpr pc::EnumTable<PcxStatus, std::optional<MessageCode>> kPcxAnswers{
    {PcxStatus::CannotOpen, MessageCode::PcxCannotOpen},
    {PcxStatus::NoMemory, MessageCode::PcxNoMemory},
    {PcxStatus::ReadError, MessageCode::PcxReadError},
    {PcxStatus::NotPcx, kNextFormat},
    {PcxStatus::UnsupportedColors, MessageCode::PcxUnsupportedColors},
    {PcxStatus::TooLarge, MessageCode::PcxTooLarge},
};

// The PNG reader's trouble with the file itself, in the words of the PCX reader's; a
// refused picture gets a text of its own (png_texts.h).
constexpr pc::EnumTable<PngStatus, std::optional<MessageCode>> kPngAnswers{
    {PngStatus::CannotOpen, MessageCode::PcxCannotOpen},
    {PngStatus::NoMemory, MessageCode::PcxNoMemory},
    {PngStatus::ReadError, MessageCode::PcxReadError},
    {PngStatus::Refused, std::nullopt},
};

// The codes the driver shows besides the readers' answers.
constexpr MessageCode kNoBufferMemory = MessageCode::IlbmNoMemory;
constexpr MessageCode kCannotShow = MessageCode::PcxUnsupportedColors;
constexpr MessageCode kNoFormatTakesIt = MessageCode::PcxNotPcx;

// How one format's attempt ended; a refusal that ends the run does not come back.
enum class Attempt : uint8_t { Loaded, NotThisFormat };

Attempt LoadAsIlbm(ConverterState& state) {
  files::LoadResult result =
      files::LoadIlbm(state.machine, state.loadTarget, state.pictureSize, state.words.input.data());
  if (result.ok()) {
    // The reader has set the display's colours from the file; keep them for "k".
    graphics::ReadColorMap(state.graphics, state.colorMap.data());
    return Attempt::Loaded;
  }
  if (std::optional<MessageCode> message = kIlbmAnswers[result.error()])
    ShowLoadFailure(state, *message);
  return Attempt::NotThisFormat;
}

Attempt LoadAsPcx(ConverterState& state) {
  PcxResult read = ReadPcxFile(state.machine, state.pcx, state.words.input.data());
  if (!read.ok()) {
    if (std::optional<MessageCode> message = kPcxAnswers[read.error()])
      ShowLoadFailure(state, *message);
    return Attempt::NotThisFormat;
  }
  CloseWindow(state.windows);
  if (!ShowPcx(state.machine, state.pcx).ok() || !FitsPlanes(state.pcx))
    ShowLoadFailure(state, kCannotShow);
  const PcxInfo& info = state.pcx.picture.header.info;
  state.pictureSize = {info.width, info.height, PlaneBytesPerRow(state.pcx)};
  graphics::SaveBlock(state.graphics, 0, 0, kScreenWidthMinus1, kScreenHeightMinus1, 0, 0);
  graphics::ReadColorMap(state.graphics, state.colorMap.data());
  return Attempt::Loaded;
}

// A palette PNG is shown as the eight-bit PCX picture it equals, and taken from the
// screen as one.
Attempt LoadAsPng(ConverterState& state) {
  PngResult read = ReadPngFile(state.machine, state.png, state.words.input.data());
  if (!read.ok()) {
    if (std::optional<MessageCode> message = kPngAnswers[read.error()])
      ShowLoadFailure(state, *message);
    if (state.png.refusal.kind == PngRefusalKind::NotPng) return Attempt::NotThisFormat;
    state.pngMessage = PngRefusalText(state.png.refusal);
    ShowFailure(state, kLoadFailureTitle, state.pngMessage.c_str());
  }
  CloseWindow(state.windows);
  const PcxPicture& picture = state.png.picture;
  if (!ShowPcxPicture(state.machine, picture).ok() || !picture.FitsPlanes())
    ShowLoadFailure(state, kCannotShow);
  state.pictureSize = {picture.header.info.width, picture.header.info.height,
                       picture.PlaneBytesPerRow()};
  graphics::SaveBlock(state.graphics, 0, 0, kScreenWidthMinus1, kScreenHeightMinus1, 0, 0);
  graphics::ReadColorMap(state.graphics, state.colorMap.data());
  return Attempt::Loaded;
}

// The formats in the order they are tried, each after its line in the progress box.
struct PictureFormat {
  int progressLine;
  Attempt (*load)(ConverterState&);
};
constexpr std::array<PictureFormat, 3> kPictureFormats{{
    {2, LoadAsIlbm},
    {3, LoadAsPcx},
    {4, LoadAsPng},
}};

void LoadPicture(ConverterState& state) {
  for (const PictureFormat& format : kPictureFormats) {
    ShowProgress(state, format.progressLine);
    if (format.load(state) == Attempt::Loaded) return;
  }
  ShowLoadFailure(state, kNoFormatTakesIt);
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
  input.syntax = state.syntax;
  input.publicName = state.words.publicName.data();
  input.width = state.pictureSize.width;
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
  if (machine.video.CurrentMode() != pc::kMode03h) machine.video.SetMode(pc::kMode03h);

  if (!ReadCommandWords(state)) ShowUsage(state);
  if (SelectsColorMap(state.words.option)) state.colorMapFlag = 1;

  OpenProgressBox(state);

  if (!AllocatePlaneBuffers(state)) ShowLoadFailure(state, kNoBufferMemory);
  ShowProgress(state, 0);
  graphics::SetPlaneTable(state.graphics, state.planeTable, kRowBytes, kRowBytes);
  graphics::ClearPlaneBuffers(state.graphics, 0, kScreenPlaneBytes);
  ShowProgress(state, 1);
  files::SetLoadTarget(state.loadTarget, state.planeTable, kRowBytes, kPlaneBufferRows);
  LoadPicture(state);

  machine.video.SetMode(pc::kMode12h);
  graphics::RestoreBlock(state.graphics, 0, 0, kScreenWidthMinus1, kScreenHeightMinus1, 0, 0);

  WriteOutput(state);
  // The closing window is for an output that stands where it was asked for.
  if (state.placeOutput)
    if (const char* reason = state.placeOutput()) ShowFailure(state, kWriteFailureTitle, reason);

  machine.video.SetMode(pc::kMode03h);
  ChooseTextSegment(w);
  w.settings.leftColumn = kMessageWindow.leftColumn;
  w.settings.rightColumn = kMessageWindow.rightColumn;
  w.settings.height = kMessageWindow.height;
  OpenWindow(w);
  WriteText(w, kClosingText, w.settings.attribute, 1, 0);
  Exit(state, ExitCode::Converted);
}

}  // namespace converter
