#pragma once
// The paint program's critical-error handling (INT 24h): a text-mode handler for the
// drive count at start-up and the graphics handler for the rest of the run. Both answer
// fail, so the failing DOS call returns an ordinary error to its caller.
#include <cstdint>

#include "files/file_state.h"
#include "pc/machine.h"
#include "ui/input.h"

namespace files {

// Raised by the writer itself on a short write.
constexpr pc::CriticalCode kDiskFullCode = pc::CriticalCode::DiskFull;

// The DOS error message for a critical-error code; a code DOS does not define (above
// 14h) gives the text of 15h, "unknown error".
const char* DosErrorMessage(pc::CriticalCode code);

// The graphics handler: resets the mouse, raises CriticalErrorFlag, shows the alert box
// titled "Systeemfout!" with the message for the code, answers fail.
pc::CriticalAction CriticalErrorHandler(ui::Input& in, FileState& state, pc::CriticalCode code);

// The start-up handler: a text line naming the drive (0 = A:), a key, fail.
pc::CriticalAction StartupErrorHandler(pc::Machine& machine, uint8_t drive);

// Drives with a parameter block from C: onward, up to the first that has none or fails.
uint8_t CountDrives(pc::Machine& machine);

// Routines for the INT 24h vector. The references must outlive the registration.
pc::CriticalHandler MakeCriticalErrorHandler(ui::Input& in, FileState& state);
pc::CriticalHandler MakeStartupErrorHandler(pc::Machine& machine);

// Installs one of the above in the INT 24h vector, for as long as the result is held:
// keep it beside what the routine works on, and no critical error reaches it after.
pc::CriticalRegistration InstallCriticalHandler(pc::Machine& machine, pc::CriticalHandler handler);

}  // namespace files
