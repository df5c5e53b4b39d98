#include "files/ilbm_writer.h"

#include <cstdio>
#include <cstring>

#include "files/alert_box.h"
#include "files/critical_error.h"
#include "graphics/palette.h"

namespace files {

namespace {

constexpr uint16_t kNormalAttributes = 0;
constexpr int kRows = 480;
constexpr uint16_t kPlaneRowBytes = 80;
constexpr const char* kSaveError = "Fout tijdens het bewaren van het bestand!";
constexpr const char* kPictureExtension = "LBM";
constexpr const char* kSeparators = "\\/:";
// A DOS path: 64 bytes of directory, the drive and a name of 8.3.
constexpr size_t kPathBytes = 96;

// The drive and folder part of a DOS path, separator included ("" for the current one).
std::string FolderOf(const char* name) {
  std::string text(name);
  size_t cut = text.find_last_of(kSeparators);
  return cut == std::string::npos ? std::string() : text.substr(0, cut + 1);
}

const uint8_t* PlaneRow(pc::Machine& machine, const LoadTarget& target, int plane, int row) {
  return target.table.Row(machine.memory, plane, uint32_t(row), target.stride);
}

bool WriteAll(pc::Dos& dos, uint16_t handle, const uint8_t* bytes, uint16_t count) {
  auto written = dos.Write(handle, bytes, count);
  return written.ok() && written.value == count;
}

// The header in one write, then every plane row in a write of its own; stops at the first
// write that falls short.
bool WriteRows(pc::Machine& machine, FileState& state, uint16_t handle) {
  if (!WriteAll(machine.dos, handle, state.headerTemplate.data(), kIlbmHeaderBytes)) return false;
  for (int row = 0; row < kRows; ++row) {
    for (int plane = 0; plane < 4; ++plane) {
      if (!WriteAll(machine.dos, handle, PlaneRow(machine, state.loadTarget, plane, row),
                    kPlaneRowBytes)) {
        return false;
      }
    }
  }
  return true;
}

// The last component of a DOS path: the name the written file takes in its folder.
std::string NameOf(const char* name) {
  std::string text(name);
  size_t cut = text.find_last_of(kSeparators);
  return cut == std::string::npos ? text : text.substr(cut + 1);
}

void RaiseDiskFull(pc::Machine& machine) {
  pc::CriticalErrorInfo info;
  info.code = kDiskFullCode;
  info.drive = machine.dos.CurrentDrive();
  info.writing = true;
  machine.dos.RaiseCriticalError(info);
}

// A failure that no critical error has reported yet gets the save-error box.
void ReportSaveError(ui::Input& in, FileState& state) {
  if (state.criticalErrorFlag != 0) {
    state.criticalErrorFlag = 0;
    return;
  }
  AlertBox(in, state, nullptr, kSaveError);
}

}  // namespace

WriteOutcome WritePictureAs(graphics::Graphics& g, FileState& state, const char* name,
                            ExistingFile existing) {
  pc::Machine& machine = g.machine;
  pc::Dos& dos = machine.dos;
  graphics::ReadPalette(g, state.headerTemplate.data() + kColorMapOffset);

  // The temporary file sits beside the target: the same drive and folder, so the final
  // rename never moves data between drives.
  char temporaryPath[kPathBytes] = {};
  std::snprintf(temporaryPath, sizeof temporaryPath, "%s", FolderOf(name).c_str());
  auto created = dos.CreateUnique(temporaryPath, sizeof temporaryPath, kNormalAttributes);
  if (!created.ok()) return WriteOutcome::CannotCreate;
  const uint16_t handle = created.value;
  using Placing = pc::Dos::Placing;
  auto discard = [&](WriteOutcome outcome) {
    dos.PutInPlace(handle, nullptr, Placing::Remove);
    return outcome;
  };

  // What stands under the name: nothing (or a name DOS refuses, which putting the file
  // in place meets), a file to replace, or something a create would not replace either.
  // Looked at before the writing, so a refusal costs no 150 KB.
  auto opened = dos.Open(name, pc::openmode::kReadWrite);
  if (opened.ok()) {
    dos.Close(opened.value);
    if (existing == ExistingFile::Keep) return discard(WriteOutcome::CannotReplace);
  } else if (opened.error != pc::DosError::FileNotFound) {
    return discard(WriteOutcome::CannotReplace);
  }

  // Every byte on the disk (the commit reports what the write-behind could not put there)
  // before the file takes the name; the old file goes in the same rename.
  if (!WriteRows(machine, state, handle) || !dos.Commit(handle).ok())
    return discard(WriteOutcome::DiskFull);
  const std::string last = NameOf(name);
  const auto placed =
      dos.PutInPlace(handle, last.c_str(),
                     existing == ExistingFile::Keep ? Placing::KeepExisting : Placing::Replace);
  if (placed.ok()) return WriteOutcome::Written;
  return placed.error == pc::DosError::DiskFull ? WriteOutcome::DiskFull
                                                : WriteOutcome::CannotReplace;
}

std::string WithPictureExtension(const char* typed) {
  std::string name(typed);
  size_t cut = name.find_last_of(kSeparators);
  size_t start = cut == std::string::npos ? 0 : cut + 1;
  // No name at all, or one DOS refuses for its leading dot: left for DOS to refuse.
  if (start == name.size() || name[start] == '.') return name;
  size_t dot = name.find('.', start);
  if (dot == std::string::npos) return name + "." + kPictureExtension;
  if (dot + 1 == name.size()) return name + kPictureExtension;  // "name." has none either
  return name;
}

bool SavePicture(ui::Input& in, FileState& state) {
  std::string name = WithPictureExtension(state.fileNameBuffer.data());
  state.criticalErrorFlag = 0;
  switch (WritePictureAs(in.g, state, name.c_str())) {
    case WriteOutcome::Written:
      return true;
    case WriteOutcome::DiskFull:
      // A write that fell short: the 14h box, as DOS 4 reports a full disk.
      RaiseDiskFull(in.g.machine);
      return false;
    case WriteOutcome::CannotCreate:
    case WriteOutcome::CannotReplace:
      ReportSaveError(in, state);
      return false;
  }
  return false;
}

bool WritePictureFile(graphics::Graphics& g, FileState& state, uint16_t handle) {
  graphics::ReadPalette(g, state.headerTemplate.data() + kColorMapOffset);
  return WriteRows(g.machine, state, handle);
}

std::vector<uint8_t> PictureFileBytes(graphics::Graphics& g, FileState& state) {
  graphics::ReadPalette(g, state.headerTemplate.data() + kColorMapOffset);
  std::vector<uint8_t> bytes(state.headerTemplate.begin(),
                             state.headerTemplate.begin() + kIlbmHeaderBytes);
  bytes.reserve(kSavedFileBytes);
  for (int row = 0; row < kRows; ++row) {
    for (int plane = 0; plane < 4; ++plane) {
      const uint8_t* bytesOfRow = PlaneRow(g.machine, state.loadTarget, plane, row);
      bytes.insert(bytes.end(), bytesOfRow, bytesOfRow + kPlaneRowBytes);
    }
  }
  return bytes;
}

}  // namespace files
