#include "pc/keyboard/keyboard_bios.h"
#include "pc/core/machine.h"
namespace pc {
KeyboardBios::KeyboardBios(Machine& machine) : machine_(machine) {}
}  // namespace pc
