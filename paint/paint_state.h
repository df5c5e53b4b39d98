#pragma once
// The one state object of a palvoro run: the graphics context, the input layer, the
// editor and start-up state, the hit tables and the tool table. Every screen and tool
// takes it by reference; nothing lives in globals.
#include <functional>

#include "files/file_state.h"
#include "graphics/context.h"
#include "paint/editor.h"
#include "paint/startup_state.h"
#include "pc/machine.h"
#include "ui/input.h"

namespace paint {

// The title menu's four picture buttons: draw, stop, load, save.
enum class MenuButton : int16_t { Draw, Stop, Load, Save };

struct HitTables {
  HitTables();
  ui::HitTable menuButtons;    // 4 fixed rectangles
  ui::HitTable editorButtons;  // 16 palette buttons (filled while drawn), 10 tool buttons
};

struct PaintState {
  explicit PaintState(pc::Machine& machine);
  PaintState(const PaintState&) = delete;
  PaintState& operator=(const PaintState&) = delete;

  pc::Machine& machine;
  graphics::Graphics graphics;
  graphics::PlaneTable planeTable{};  // plane 3, 2, 1, 0, as start-up allocated them
  StartupState startup;
  EditorState editor;
  HitTables hits;
  files::FileState files;  // name buffer, critical-error flag, reader destination, ...
  // After the hit tables it selects, so it never holds one that is gone.
  ui::Input input;
  ToolTable toolTable{};
  // The picture differs from what was last loaded, saved or cleared by the draw button.
  bool pictureChanged = false;
  // The drawing area shows the view, newer than the plane buffers' copy of it.
  bool viewOnScreen = false;
  // Set while a rubber band is on the screen (drawn by XOR, not part of the picture):
  // draws it once more, which takes it off. A rescue copy calls it first.
  std::function<void()> takeOffRubberBand;
  // Last, so it goes first: DOS drops the routine before what the routine uses is gone.
  pc::CriticalRegistration criticalHandler;
};

}  // namespace paint
