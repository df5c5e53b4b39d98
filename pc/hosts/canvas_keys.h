#pragma once
// Browser keys (KeyboardEvent.key names) as the keyboard BIOS would buffer them.
#include <string>
#include <vector>

#include "pc/keyboard/keyboard_bios.h"

namespace pc::canvas {

// The keys one keydown gives: a printable character typed without Ctrl or Alt as its
// US key (other code page 437 characters with scan code 0); Enter, Esc, Backspace, Tab,
// the cursor and editing keys and F1-F10 as extended keys; Ctrl with a letter as its
// control character. Nothing for keys the PC has no use for.
std::vector<Key> KeysForBrowserKey(const std::string& name, int modifiers);

}  // namespace pc::canvas
