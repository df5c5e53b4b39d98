#pragma once
// Start-up and exit of palvoro. Start-up takes the run's memory, refuses to run without
// a VGA adapter or a mouse driver, saves the DOS state that the run disturbs, installs
// the critical-error handling and switches to mode 12h. Every way out ends with the
// credits banner and DOS terminate, which unwinds to main().
#include "paint/paint_state.h"
#include "pc/core/exits.h"

namespace paint {

// Returns with the display in mode 12h and the pointer visible, ready for the title
// menu; a refusal prints its messages and the banner and terminates instead.
void StartUp(PaintState& state);

// The stop button's exit: drive, directory and critical-error vector back, text mode,
// banner, terminate.
[[noreturn]] void ExitProgram(PaintState& state);

// Only the banner and terminate (with `status`): start-up refusals, still in text mode
// with nothing of the DOS state changed.
[[noreturn]] void FailureExit(PaintState& state, int status = 0);

// The host ended the run (the window closed, a signal): the stop button's way out with
// the host's status, and first, when the host could not ask the user, a rescue copy of
// an unsaved picture (see rescue_copy.h), reported in the machine's exit guard.
[[noreturn]] void LeaveOnHostClose(PaintState& state, const pc::HostClosed& closed);

}  // namespace paint
