#pragma once
// The paint program's entry: start-up, then the title menu and the editor handing
// control to each other until the stop button or the host ends the run (DOS terminate
// unwinds). While it runs, the machine's exit guard tells the host whether the picture
// has unsaved changes.
#include "pc/machine.h"

namespace paint {

[[noreturn]] void RunPalvoro(pc::Machine& machine);

}  // namespace paint
