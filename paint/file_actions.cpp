#include "paint/file_actions.h"

#include "paint/load_save_actions.h"

namespace paint {

namespace {

Screen Next(ActionResult result) {
  return result == ActionResult::OpenEditor ? Screen::Editor : Screen::TitleFace;
}

}  // namespace

Screen RunLoadAction(PaintState& state) {
  const ActionResult result =
      LoadAction(state.input, state.files, state.startup.driveCount, state.hits.menuButtons);
  if (result == ActionResult::OpenEditor) state.pictureChanged = false;  // a picture loaded
  return Next(result);
}

Screen RunSaveAction(PaintState& state) {
  bool saved = false;
  const ActionResult result = SaveAction(state.input, state.files, &saved);
  if (saved) state.pictureChanged = false;
  return Next(result);
}

}  // namespace paint
