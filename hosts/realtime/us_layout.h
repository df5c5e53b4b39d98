#pragma once
// A US keyboard as the BIOS sees it: which key (scan code) gives an ASCII character.
// The script host types text with it and the window host maps host keys through it.
#include <optional>

#include "pc/keyboard/keyboard_bios.h"

namespace pc {

// The (scan code, character) pair the BIOS buffers for an ASCII character typed on a
// US keyboard, shifted where needed. Control characters: '\r' and '\n' give Enter, '\b'
// Backspace, '\t' Tab, 1Bh Escape. Nothing for characters the keyboard cannot type.
std::optional<Key> KeyForAscii(char c);

}  // namespace pc
