#pragma once
// Host keys (SDL2) as the keyboard BIOS would buffer them.
#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "pc/keyboard/keyboard_bios.h"

namespace pc {

// A key press that yields no text: Enter, Esc, Backspace, Tab, the cursor and editing
// keys and F1-F10 (character 0), and Ctrl with a letter (control character). Printable
// keys come as text instead (see KeysForText), so the host's own layout decides them.
std::optional<Key> KeyForKeyDown(const SDL_Keysym& keysym);

// Text typed by the user (UTF-8) as keys: ASCII with its US key, other characters of
// code page 437 with scan code 0, as a PC gives them through Alt and the keypad.
std::vector<Key> KeysForText(const std::string& utf8);

}  // namespace pc
