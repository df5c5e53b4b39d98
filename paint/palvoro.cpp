#include "paint/palvoro.h"

#include <memory>

#include "paint/editor.h"
#include "paint/file_actions.h"
#include "paint/paint_state.h"
#include "paint/startup.h"
#include "paint/title_menu.h"

namespace paint {

namespace {

// One step of the run: the screen asked for runs and answers where to go next.
Screen Visit(PaintState& state, Screen screen) {
  switch (screen) {
    case Screen::TitleMenu:
      return EnterTitleMenu(state);
    case Screen::TitleFace:
      ShowTitleFace(state);
      return RunMenuLoop(state);
    case Screen::Editor:
      return OpenEditor(state);
    case Screen::Load:
      return RunLoadAction(state);
    case Screen::Save:
      return RunSaveAction(state);
    case Screen::Exit:
      break;
  }
  ExitProgram(state);
}

}  // namespace

void RunPalvoro(pc::Machine& machine) {
  // The state holds the 31-byte name buffer, hit tables and the like: on the heap, so
  // the program's stack stays as small as the original's.
  auto state = std::make_unique<PaintState>(machine);
  StartUp(*state);
  Screen next = Screen::TitleMenu;
  for (;;) next = Visit(*state, next);
}

}  // namespace paint
