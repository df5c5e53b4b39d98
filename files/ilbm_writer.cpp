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
// A DOS path: 64 bytes of directory, the drive, a name of 8.3 and a backup extension.
constexpr size_t kPathBytes = 96;
constexpr int kBackupNames = 16;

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

// Moves the old file out of the way under a name of the temporary's, none of them taken.
bool MoveAside(pc::Dos& dos, const char* name, const std::string& temporary, std::string& backup) {
  for (int n = 0; n < kBackupNames; ++n) {
    char extension[8];
    std::snprintf(extension, sizeof extension, ".%03X", n);
    backup = temporary + extension;
    auto renamed = dos.Rename(name, backup.c_str());
    if (renamed.ok()) return true;
    if (renamed.error != pc::DosError::AccessDenied) return false;  // 05h: that one is taken
  }
  return false;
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
  std::string temporary = temporaryPath;
  auto discard = [&](WriteOutcome outcome) {
    dos.Delete(temporary.c_str());
    return outcome;
  };

  // What stands under the name: nothing (or a name DOS refuses, which the final rename
  // meets), a file to replace, or something a create would not replace either.
  bool replacing = false;
  auto opened = dos.Open(name, pc::openmode::kReadWrite);
  if (opened.ok()) {
    replacing = true;
    dos.Close(opened.value);
  } else if (opened.error != pc::DosError::FileNotFound) {
    dos.Close(created.value);
    return discard(WriteOutcome::CannotReplace);
  }
  if (replacing && existing == ExistingFile::Keep) {
    dos.Close(created.value);
    return discard(WriteOutcome::CannotReplace);
  }

  bool complete = WriteRows(machine, state, created.value);
  bool closed = dos.Close(created.value).ok();  // the last bytes reach the disk here
  if (!complete || !closed) return discard(WriteOutcome::DiskFull);

  if (!replacing) {
    if (!dos.Rename(temporary.c_str(), name).ok()) return discard(WriteOutcome::CannotReplace);
    return WriteOutcome::Written;
  }
  std::string backup;
  if (!MoveAside(dos, name, temporary, backup)) return discard(WriteOutcome::CannotReplace);
  if (!dos.Rename(temporary.c_str(), name).ok()) {
    dos.Rename(backup.c_str(), name);
    return discard(WriteOutcome::CannotReplace);
  }
  dos.Delete(backup.c_str());
  return WriteOutcome::Written;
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

}  // namespace files
