#pragma once
// The title menu: the editor's frame with the drawing area painted over and the title
// picture on it, whose four picture buttons are draw, stop, load and save; Escape goes
// back to the editor with the picture as it was.
#include "paint/paint_state.h"
#include "paint/screens.h"

namespace paint {

// The full entry: editor frame (which resets the editor state), title face, menu loop.
Screen EnterTitleMenu(PaintState& state);
// Paints the drawing area over and places the title picture; selects the menu buttons.
void ShowTitleFace(PaintState& state);
// Polls keys and buttons until one leads away: Editor (Escape, draw), Exit (stop),
// Load or Save.
Screen RunMenuLoop(PaintState& state);

}  // namespace paint
