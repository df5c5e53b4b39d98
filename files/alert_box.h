#pragma once
// The grey message box with one OK button, used by the critical-error handler and by
// the writer for its save error. It stays on the screen; the caller redraws.
#include "files/file_state.h"
#include "ui/input.h"

namespace files {

// Sounds the bell, selects the OK button table, draws the box with the title (none when
// null) and the message, and returns once the OK button has been clicked and released.
// The OK button table stays selected.
void AlertBox(ui::Input& in, FileState& state, const char* title, const char* message);

}  // namespace files
