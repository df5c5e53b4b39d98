#pragma once
// The title menu's load and save actions. Each tells the menu where to go next: the
// editor, or back to the title face and the menu loop when the user cancelled.
#include <cstdint>

#include "files/file_state.h"
#include "ui/input.h"

namespace paint {

enum class ActionResult { OpenEditor, BackToMenu };

// Browses for a picture and loads it; a refused file shows its message in the browser's
// panel and the browser opens again. The buffers are cleared to colour 15 only for a
// file that loads, so cancelling keeps the picture.
ActionResult LoadAction(ui::Input& in, files::FileState& files, uint8_t driveCount,
                        ui::HitTable& menuButtons);

// Asks for a name and saves; the editor follows whether or not the save succeeded.
// `saved`, when given, tells whether the picture is now on the disk.
ActionResult SaveAction(ui::Input& in, files::FileState& files, bool* saved = nullptr);

}  // namespace paint
