#pragma once
// The paint program's entry: start-up, then the title menu and the editor handing
// control to each other until the stop button ends the run (DOS terminate unwinds).
#include "pc/core/machine.h"

namespace paint {

[[noreturn]] void RunPalvoro(pc::Machine& machine);

}  // namespace paint
