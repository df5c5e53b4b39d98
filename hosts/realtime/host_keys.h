#pragma once
// Host keys as the keyboard BIOS buffers them, for any host: it names the key pressed
// (HostKeyPress) and hands over typed text as UTF-8. No SDL.
#include <optional>
#include <string>
#include <vector>

#include "pc/keyboard/keyboard_bios.h"

namespace pc {

enum class HostKey : uint8_t {
  None,
  Enter,
  Escape,
  Backspace,
  Tab,
  PageUp,
  PageDown,
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  Insert,
  Delete,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  Letter,  // a to z, named in HostKeyPress::letter
  KeypadEnter,
  Keypad0,
  Keypad1,
  Keypad2,
  Keypad3,
  Keypad4,
  Keypad5,
  Keypad6,
  Keypad7,
  Keypad8,
  Keypad9,
  KeypadPeriod,
  KeypadPlus,
  KeypadMinus,
  KeypadMultiply,
  KeypadDivide,
};

struct HostKeyPress {
  HostKey key = HostKey::None;
  char letter = 0;  // 'a'..'z' with HostKey::Letter
  bool shift = false, ctrl = false, alt = false, numLock = false;
};

// The key for a press: Enter, Esc, Backspace, Tab (Shift+Tab: scan 0Fh, character 0),
// the cursor and editing keys and F1-F10 (character 0), Ctrl with a letter (its control
// character), the keypad with its own scan codes (digits and . with NumLock, the cursor
// and editing keys without; + - * / always). Nothing for a press whose key arrives as
// typed text (letters, digits, punctuation), so that the host's layout decides them.
std::optional<Key> KeyForPress(const HostKeyPress& press);

// True when the host will also report the key given by KeyForPress as typed text (the
// keypad's digits and signs): that text is the same key and must be dropped.
bool PressAlsoTyped(const HostKeyPress& press);

// Text typed by the user (UTF-8) as keys: ASCII with its US key, other characters of
// code page 437 with scan code 0, as a PC gives them through Alt and the keypad;
// characters code page 437 lacks are dropped.
std::vector<Key> KeysForText(const std::string& utf8);

}  // namespace pc
