/*
 * Turns one browser keydown into PC keys. The keypad is looked up by its code first, then the key
 * name among the keys that type nothing, then Ctrl with a letter. Whichever matches becomes one
 * HostKeyPress that KeyForPress maps. Failing all three, a lone typed character goes to
 * KeysForText. Find returns HostKey::None when nothing matches, and that is the signal to try the
 * next step.
 */
#include "hosts/browser/canvas_keys.h"

#include <iterator>
#include <optional>
#include <string_view>

#include "hosts/browser/canvas_bridge.h"

namespace pc::canvas {

namespace {

// One table entry: a browser name and the host key it gives.
struct Name {
  std::string_view name;
  HostKey key;
};

// KeyboardEvent.key of the keys that type nothing.
constexpr Name kNamedKeys[] = {
    {"Enter", HostKey::Enter},
    {"Escape", HostKey::Escape},
    {"Backspace", HostKey::Backspace},
    {"Tab", HostKey::Tab},
    {"PageUp", HostKey::PageUp},
    {"PageDown", HostKey::PageDown},
    {"ArrowUp", HostKey::Up},
    {"ArrowDown", HostKey::Down},
    {"ArrowLeft", HostKey::Left},
    {"ArrowRight", HostKey::Right},
    {"Home", HostKey::Home},
    {"End", HostKey::End},
    {"Insert", HostKey::Insert},
    {"Delete", HostKey::Delete},
    {"F1", HostKey::F1},
    {"F2", HostKey::F2},
    {"F3", HostKey::F3},
    {"F4", HostKey::F4},
    {"F5", HostKey::F5},
    {"F6", HostKey::F6},
    {"F7", HostKey::F7},
    {"F8", HostKey::F8},
    {"F9", HostKey::F9},
    {"F10", HostKey::F10},
};

// KeyboardEvent.code of the keypad: the key whatever NumLock makes it type.
constexpr Name kKeypadCodes[] = {
    {"Numpad0", HostKey::Keypad0},
    {"Numpad1", HostKey::Keypad1},
    {"Numpad2", HostKey::Keypad2},
    {"Numpad3", HostKey::Keypad3},
    {"Numpad4", HostKey::Keypad4},
    {"Numpad5", HostKey::Keypad5},
    {"Numpad6", HostKey::Keypad6},
    {"Numpad7", HostKey::Keypad7},
    {"Numpad8", HostKey::Keypad8},
    {"Numpad9", HostKey::Keypad9},
    {"NumpadDecimal", HostKey::KeypadPeriod},
    {"NumpadAdd", HostKey::KeypadPlus},
    {"NumpadSubtract", HostKey::KeypadMinus},
    {"NumpadMultiply", HostKey::KeypadMultiply},
    {"NumpadDivide", HostKey::KeypadDivide},
    {"NumpadEnter", HostKey::KeypadEnter},
};

// Linear search in which the first match wins; HostKey::None when the name is absent.
HostKey Find(const Name* begin, const Name* end, const std::string& name) {
  for (const Name* n = begin; n != end; ++n)
    if (n->name == name) return n->key;
  return HostKey::None;
}

// A key name of one character (in UTF-8), as the browser gives printable keys.
bool OneCharacter(const std::string& s) {
  if (s.empty()) return false;
  const unsigned char lead = static_cast<unsigned char>(s[0]);
  // The UTF-8 lead byte gives the sequence length: below 0x80 one byte, 110xxxxx two, 1110xxxx
  // three, otherwise four. For example "é" is two bytes led by 0xC3, and 0xC3 >> 5 is 6, so the
  // answer is true; "Enter" has five bytes against a length of 1, so the answer is false.
  const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x06 ? 2 : (lead >> 4) == 0x0E ? 3 : 4;
  return s.size() == length;
}

}  // namespace

std::vector<Key> KeysForBrowserKey(const std::string& key, const std::string& code, int modifiers) {
  HostKeyPress press;
  press.shift = modifiers & modifier::kShift;
  press.ctrl = modifiers & modifier::kCtrl;
  press.alt = modifiers & modifier::kAlt;
  press.numLock = modifiers & modifier::kNumLock;
  // The code is checked before the key name, so Numpad5 stays the keypad key whatever NumLock
  // makes the browser report as its key.
  press.key = Find(std::begin(kKeypadCodes), std::end(kKeypadCodes), code);
  if (press.key == HostKey::None)
    press.key = Find(std::begin(kNamedKeys), std::end(kNamedKeys), key);
  // Only a single-byte key with Ctrl and without Alt qualifies. Upper case is folded, so
  // Ctrl+Shift+A gives the letter 'a' with shift still set in the press.
  if (press.key == HostKey::None && press.ctrl && !press.alt && key.size() == 1) {
    const char c = key[0];
    const char lower = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    if (lower >= 'a' && lower <= 'z') {
      press.key = HostKey::Letter;
      press.letter = lower;
    }
  }
  if (press.key != HostKey::None) {
    const std::optional<Key> pressed = KeyForPress(press);
    if (pressed) return {*pressed};
    // A key that KeyForPress cannot map gives nothing; it is never retried as typed text.
    return {};
  }
  // Typed text; Ctrl and Alt together are AltGr on many layouts, whose character counts.
  if (!OneCharacter(key) || press.ctrl != press.alt) return {};
  return KeysForText(key);
}

}  // namespace pc::canvas
