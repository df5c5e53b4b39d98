#pragma once
// The dialog that asks for the name to save under: a prompt and a one-line field worked
// from the keyboard alone.
#include "files/file_state.h"
#include "graphics/context.h"

namespace files {

enum class EntryResult { Cancelled, Entered };

constexpr int kFileNameRoom = 30;

// Draws the dialog and edits FileNameBuffer. Entered: the zero-terminated name, possibly
// empty, is in FileNameBuffer.
EntryResult EnterFileName(graphics::Graphics& g, FileState& state);

// Edits at the text cursor: up to `room` characters into buffer (which holds room + 1
// bytes), Backspace removes the last one, Esc cancels, Enter ends; keys without a
// character are ignored. Characters are stored exactly as typed.
EntryResult EditLine(graphics::Graphics& g, int room, char* buffer);

}  // namespace files
