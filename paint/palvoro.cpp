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

// The host may ask whether closing would lose the picture, and end the run from inside a
// poll, for as long as the state lives.
class UnsavedPictureGuard {
 public:
  UnsavedPictureGuard(pc::Machine& machine, PaintState& state) : machine_(machine) {
    machine_.exitGuard.unsavedWork = [&state] { return state.pictureChanged; };
    machine_.exitGuard.endFromPoll = [&state](const pc::HostClosed& closed) {
      LeaveOnHostClose(state, closed);
    };
  }
  ~UnsavedPictureGuard() {
    machine_.exitGuard.unsavedWork = nullptr;
    machine_.exitGuard.endFromPoll = nullptr;
  }
  UnsavedPictureGuard(const UnsavedPictureGuard&) = delete;
  UnsavedPictureGuard& operator=(const UnsavedPictureGuard&) = delete;

 private:
  pc::Machine& machine_;
};

}  // namespace

void RunPalvoro(pc::Machine& machine) {
  // The state holds the 31-byte name buffer, hit tables and the like: on the heap, so
  // the program's stack stays as small as the original's.
  auto state = std::make_unique<PaintState>(machine);
  UnsavedPictureGuard guard(machine, *state);
  try {
    StartUp(*state);
    Screen next = Screen::TitleMenu;
    for (;;) next = Visit(*state, next);
  } catch (const pc::HostClosed& closed) {
    LeaveOnHostClose(*state, closed);
  }
}

}  // namespace paint
