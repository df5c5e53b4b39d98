/*
 * Turns host key presses and typed text into the scan code and character pairs the keyboard BIOS
 * buffers. KeyForPress tries Shift+Tab, the fixed table, the keypad (NumLock and Shift decide) and
 * then Ctrl with a letter, and PressAlsoTyped reuses it. KeysForText decodes UTF-8 and keeps what
 * the US layout or code page 437 can give.
 */
#include "hosts/realtime/host_keys.h"

#include "hosts/realtime/us_layout.h"
#include "pc/bios/cp437.h"

namespace pc {

namespace {

struct Mapping {
  HostKey host;
  Key key;
};

// Enter and keypad Enter give the same key; the entries with character 0 type nothing.
constexpr Mapping kPlainKeys[] = {
    {HostKey::Enter, {scan::kEnter, ascii::kEnter}},
    {HostKey::KeypadEnter, {scan::kEnter, ascii::kEnter}},
    {HostKey::Escape, {scan::kEscape, ascii::kEscape}},
    {HostKey::Backspace, {scan::kBackspace, ascii::kBackspace}},
    {HostKey::Tab, {scan::kTab, ascii::kTab}},
    {HostKey::PageUp, {scan::kPageUp, 0}},
    {HostKey::PageDown, {scan::kPageDown, 0}},
    {HostKey::Up, {scan::kUp, 0}},
    {HostKey::Down, {scan::kDown, 0}},
    {HostKey::Left, {scan::kLeft, 0}},
    {HostKey::Right, {scan::kRight, 0}},
    {HostKey::Home, {scan::kHome, 0}},
    {HostKey::End, {scan::kEnd, 0}},
    {HostKey::Insert, {scan::kInsert, 0}},
    {HostKey::Delete, {scan::kDelete, 0}},
    {HostKey::F1, {0x3B, 0}},
    {HostKey::F2, {0x3C, 0}},
    {HostKey::F3, {0x3D, 0}},
    {HostKey::F4, {0x3E, 0}},
    {HostKey::F5, {0x3F, 0}},
    {HostKey::F6, {0x40, 0}},
    {HostKey::F7, {0x41, 0}},
    {HostKey::F8, {0x42, 0}},
    {HostKey::F9, {0x43, 0}},
    {HostKey::F10, {0x44, 0}},
    // The keypad's signs keep their own keys whatever NumLock says.
    {HostKey::KeypadPlus, {0x4E, '+'}},
    {HostKey::KeypadMinus, {0x4A, '-'}},
    {HostKey::KeypadMultiply, {0x37, '*'}},
    {HostKey::KeypadDivide, {0x35, '/'}},
};

// The keypad's digit keys: with NumLock their digit, without it the key printed below.
struct KeypadKey {
  HostKey host;
  uint8_t scan;
  char withNumLock;
  uint8_t withoutNumLock;  // the character: 0 for the cursor and editing keys
};

constexpr KeypadKey kKeypad[] = {
    {HostKey::Keypad7, scan::kHome, '7', 0},
    {HostKey::Keypad8, scan::kUp, '8', 0},
    {HostKey::Keypad9, scan::kPageUp, '9', 0},
    {HostKey::Keypad4, scan::kLeft, '4', 0},
    {HostKey::Keypad5, 0x4C, '5', 0},
    {HostKey::Keypad6, scan::kRight, '6', 0},
    {HostKey::Keypad1, scan::kEnd, '1', 0},
    {HostKey::Keypad2, scan::kDown, '2', 0},
    {HostKey::Keypad3, scan::kPageDown, '3', 0},
    {HostKey::Keypad0, scan::kInsert, '0', 0},
    {HostKey::KeypadPeriod, scan::kDelete, '.', 0},
};

// Shift+Tab is the back-tab key: scan code 0Fh, character 0.
constexpr Key kBackTab{scan::kTab, 0};

const KeypadKey* FindKeypad(HostKey host) {
  for (const KeypadKey& k : kKeypad)
    if (k.host == host) return &k;
  return nullptr;
}

// Decodes one UTF-8 sequence; malformed bytes give U+FFFD.
char32_t NextCodePoint(const std::string& s, size_t& i) {
  const unsigned char lead = static_cast<unsigned char>(s[i++]);
  const int extra = lead < 0x80         ? 0
                    : (lead >> 5) == 6  ? 1
                    : (lead >> 4) == 14 ? 2
                    : (lead >> 3) == 30 ? 3
                                        : -1;
  if (extra < 0) return 0xFFFD;
  // The lead byte keeps 7, 5, 4 or 3 payload bits: for 0xE2 (extra 2) the mask 0x3F >> 2 = 0x0F
  // leaves 2.
  char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // A missing or non-continuation byte ends the sequence early with U+FFFD, and that byte is
    // left at i to start the next one.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
    c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return c;
}

}  // namespace

std::optional<Key> KeyForPress(const HostKeyPress& press) {
  // Checked before the table, whose Tab entry would otherwise give the tab character with Shift
  // held.
  if (press.key == HostKey::Tab && press.shift) return kBackTab;
  for (const Mapping& m : kPlainKeys)
    if (m.host == press.key) return m.key;
  if (const KeypadKey* k = FindKeypad(press.key)) {
    // Shift turns NumLock around, as on a PC.
    if (press.numLock != press.shift) return Key{k->scan, uint8_t(k->withNumLock)};
    // Keypad 5 has no cursor meaning, so without NumLock it gives nothing.
    return k->scan == 0x4C ? std::nullopt : std::optional<Key>(Key{k->scan, k->withoutNumLock});
  }
  // Ctrl+a gives character 1 and Ctrl+z gives 26, each with the letter's own scan code.
  if (press.key == HostKey::Letter && press.ctrl && press.letter >= 'a' && press.letter <= 'z') {
    if (std::optional<Key> letter = KeyForAscii(press.letter))
      return Key{letter->scan, uint8_t(press.letter - 'a' + 1)};
  }
  return std::nullopt;
}

bool PressAlsoTyped(const HostKeyPress& press) {
  const std::optional<Key> key = KeyForPress(press);
  // Only printable characters count, and only from the keypad's digit and sign keys.
  return key && key->character >= 0x20 && key->character < 0x7F &&
         (FindKeypad(press.key) || press.key == HostKey::KeypadPlus ||
          press.key == HostKey::KeypadMinus || press.key == HostKey::KeypadMultiply ||
          press.key == HostKey::KeypadDivide);
}

std::vector<Key> KeysForText(const std::string& utf8) {
  std::vector<Key> keys;
  for (size_t i = 0; i < utf8.size();) {
    const char32_t c = NextCodePoint(utf8, i);
    // A printable character that KeyForAscii has no key for is dropped, not looked up in code page
    // 437.
    if (c >= 0x20 && c < 0x7F) {
      if (std::optional<Key> key = KeyForAscii(char(c))) keys.push_back(*key);
      continue;
    }
    // Only codes 0x80 and up are kept, so control characters and anything mapped below 0x80 give
    // no key.
    if (std::optional<uint8_t> code = UnicodeToCp437(c); code && *code >= 0x80)
      keys.push_back(Key{0, *code});
  }
  return keys;
}

}  // namespace pc
