/*
 * Starts with the header template copied in and one OK button.
 */
#include "files/file_state.h"

namespace files {

namespace {
constexpr ui::HitRect kOkRect = {267, 268, 394, 286};
}

FileState::FileState() : headerTemplate(kIlbmHeaderTemplate) {
  okButton.rects = {kOkRect};
}

}  // namespace files
