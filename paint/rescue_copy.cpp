#include "paint/rescue_copy.h"

#include <string>

#include "files/ilbm_writer.h"
#include "paint/editor.h"

namespace paint {

namespace {

constexpr const char* kStem = "REDDING";
constexpr int kMaxNumber = 99;
constexpr uint16_t kNormalAttributes = 0;
// Read-only, hidden, system and directory entries: any of them takes the name.
constexpr uint16_t kAnyEntry = 0x17;

// C:\REDDING1.LBM .. C:\REDDING9.LBM, then C:\REDDIN10.LBM ..: eight characters at most.
std::string RescueName(int number) {
  const std::string digits = std::to_string(number);
  return std::string("C:\\") + std::string(kStem).substr(0, 8 - digits.size()) + digits + ".LBM";
}

bool Exists(PaintState& state, const std::string& name) {
  state.machine.dos.SetDta(state.files.searchRecord.data());
  return state.machine.dos.FindFirst(name.c_str(), kAnyEntry).ok();
}

}  // namespace

std::string WriteRescueCopy(PaintState& state) {
  pc::Dos& dos = state.machine.dos;
  // A line or box being dragged is not part of the picture yet.
  if (state.takeOffRubberBand) {
    state.takeOffRubberBand();
    state.takeOffRubberBand = nullptr;
  }
  if (state.viewOnScreen) StoreView(state);
  for (int number = 1; number <= kMaxNumber; ++number) {
    const std::string name = RescueName(number);
    if (Exists(state, name)) continue;
    // Create-new, so that a file that appeared since the look is never replaced.
    const auto created = dos.CreateNew(name.c_str(), kNormalAttributes);
    if (created.error == pc::DosError::FileExists) continue;
    if (!created.ok()) return {};
    const bool written = files::WritePictureFile(state.graphics, state.files, created.value);
    const bool closed = dos.Close(created.value).ok();
    if (written && closed) return name;
    dos.Delete(name.c_str());
    return {};
  }
  return {};
}

}  // namespace paint
