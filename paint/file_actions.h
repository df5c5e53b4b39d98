#pragma once
// The title menu's load and save buttons, as screens of the run loop.
#include "paint/paint_state.h"
#include "paint/screens.h"

namespace paint {

// Each answers Editor when a picture was loaded or saved, TitleFace when cancelled.
Screen RunLoadAction(PaintState& state);
Screen RunSaveAction(PaintState& state);

}  // namespace paint
