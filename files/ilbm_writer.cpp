#include "files/ilbm_writer.h"

#include <cctype>
#include <cstring>
#include <string>

#include "files/alert_box.h"
#include "files/critical_error.h"
#include "graphics/palette.h"

namespace files {

namespace {

constexpr uint16_t kNormalAttributes = 0;
constexpr int kRows = 480;
constexpr uint16_t kPlaneRowBytes = 80;
constexpr const char* kSaveError = "Fout tijdens het bewaren van het bestand!";
// Two names, so that a picture saved under the first one still gets a distinct temporary.
constexpr const char* kTemporaryNames[] = {"PVSAVE00.TMP", "PVSAVE01.TMP"};

bool SameName(const std::string& a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) != b[i]) return false;
  }
  return true;
}

// The temporary file sits beside the target: the same drive and folder, so the final
// rename never moves data between drives.
std::string TemporaryNameFor(const char* target) {
  std::string name(target);
  size_t cut = name.find_last_of("\\/:");
  std::string folder = cut == std::string::npos ? std::string() : name.substr(0, cut + 1);
  std::string last = cut == std::string::npos ? name : name.substr(cut + 1);
  const char* temporary =
      SameName(last, kTemporaryNames[0]) ? kTemporaryNames[1] : kTemporaryNames[0];
  return folder + temporary;
}

const uint8_t* PlaneRow(pc::Machine& machine, const LoadTarget& target, int plane, int row) {
  int entry = 3 - plane;
  return machine.memory.At(target.table->segment[entry],
                           uint32_t(target.table->offset[entry]) + uint32_t(row) * kPlaneRowBytes);
}

bool WriteAll(pc::Dos& dos, uint16_t handle, const uint8_t* bytes, uint16_t count) {
  auto written = dos.Write(handle, bytes, count);
  return written.ok() && written.value == count;
}

// The header in one write, then every plane row in a write of its own; stops at the first
// write that falls short.
bool WritePicture(pc::Machine& machine, FileState& state, uint16_t handle) {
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

bool SavePicture(ui::Input& in, FileState& state) {
  pc::Machine& machine = in.g.machine;
  pc::Dos& dos = machine.dos;
  const char* target = state.fileNameBuffer.data();
  std::string temporary = TemporaryNameFor(target);

  gfx::ReadPalette(in.g, state.headerTemplate.data() + kColourMapOffset);
  state.criticalErrorFlag = 0;
  auto created = dos.Create(temporary.c_str(), kNormalAttributes);
  if (!created.ok()) {
    ReportSaveError(in, state);
    return false;
  }
  uint16_t handle = created.value;
  bool complete = WritePicture(machine, state, handle);
  if (!complete) RaiseDiskFull(machine);
  bool closed = dos.Close(handle).ok();
  if (!complete || !closed) {
    if (complete) RaiseDiskFull(machine);
    dos.Delete(temporary.c_str());
    return false;
  }

  // Every byte is on the disk: only now does the old file give way. A name that DOS does
  // not accept fails here, as its create would have, and gets the save-error box.
  state.criticalErrorFlag = 0;
  dos.Delete(target);
  if (!dos.Rename(temporary.c_str(), target).ok()) {
    dos.Delete(temporary.c_str());
    ReportSaveError(in, state);
    return false;
  }
  return true;
}

bool WritePictureFile(gfx::Graphics& g, FileState& state, uint16_t handle) {
  gfx::ReadPalette(g, state.headerTemplate.data() + kColourMapOffset);
  return WritePicture(g.machine, state, handle);
}

}  // namespace files
