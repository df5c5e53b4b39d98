#include "paint/file_actions.h"

#include "paint/discard_notice.h"
#include "paint/load_save_actions.h"

namespace paint {

namespace {

Screen Next(ActionResult result) {
  return result == ActionResult::OpenEditor ? Screen::Editor : Screen::TitleFace;
}

}  // namespace

Screen RunLoadAction(PaintState& state) {
  // What a load replaces, taken while it is still there; kept only if a picture loads.
  const std::vector<uint8_t> unsaved = UnsavedPictureBytes(state);
  const ActionResult result =
      LoadAction(state.input, state.files, state.startup.driveCount, state.hits.menuButtons);
  if (result == ActionResult::OpenEditor) {  // a picture loaded
    TellDiscardedPicture(state.machine, pc::DiscardReason::Load, unsaved);
    state.pictureChanged = false;
  }
  return Next(result);
}

Screen RunSaveAction(PaintState& state) {
  bool saved = false;
  const ActionResult result = SaveAction(state.input, state.files, &saved);
  if (saved) state.pictureChanged = false;
  return Next(result);
}

}  // namespace paint
