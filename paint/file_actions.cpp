#include "paint/file_actions.h"

#include "paint/load_save_actions.h"

namespace paint {

namespace {

Screen Next(ActionResult result) {
  return result == ActionResult::OpenEditor ? Screen::Editor : Screen::TitleFace;
}

}  // namespace

Screen RunLoadAction(PaintState& state) {
  return Next(
      LoadAction(state.input, state.files, state.startup.driveCount, state.hits.menuButtons));
}

Screen RunSaveAction(PaintState& state) {
  return Next(SaveAction(state.input, state.files));
}

}  // namespace paint
