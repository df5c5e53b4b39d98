/*
 * Turns host key presses and typed UTF-8 text into keyboard BIOS keys. KeyForKeyDown tries
 * Shift+Tab first, then the kKeys table, then Ctrl with a letter. KeysForText decodes code points
 * with NextCodePoint and sends printable ASCII through KeyForAscii and other characters through
 * UnicodeToCp437.
 */
#include "pc/hosts/window_keys.h"

#include "pc/hosts/cp437.h"
#include "pc/hosts/us_layout.h"

namespace pc {

namespace {

struct KeyMapping {
  SDL_Keycode sym;
  Key key;
};

// Searched from the top, and the first match wins; Enter and keypad Enter give the same key.
constexpr KeyMapping kKeys[] = {
    {SDLK_RETURN, {scan::kEnter, ascii::kEnter}},
    {SDLK_KP_ENTER, {scan::kEnter, ascii::kEnter}},
    {SDLK_ESCAPE, {scan::kEscape, ascii::kEscape}},
    {SDLK_BACKSPACE, {scan::kBackspace, ascii::kBackspace}},
    {SDLK_TAB, {scan::kTab, ascii::kTab}},
    {SDLK_PAGEUP, {scan::kPageUp, 0}},
    {SDLK_PAGEDOWN, {scan::kPageDown, 0}},
    {SDLK_UP, {scan::kUp, 0}},
    {SDLK_DOWN, {scan::kDown, 0}},
    {SDLK_LEFT, {scan::kLeft, 0}},
    {SDLK_RIGHT, {scan::kRight, 0}},
    {SDLK_HOME, {scan::kHome, 0}},
    {SDLK_END, {scan::kEnd, 0}},
    {SDLK_INSERT, {scan::kInsert, 0}},
    {SDLK_DELETE, {scan::kDelete, 0}},
    {SDLK_F1, {0x3B, 0}},
    {SDLK_F2, {0x3C, 0}},
    {SDLK_F3, {0x3D, 0}},
    {SDLK_F4, {0x3E, 0}},
    {SDLK_F5, {0x3F, 0}},
    {SDLK_F6, {0x40, 0}},
    {SDLK_F7, {0x41, 0}},
    {SDLK_F8, {0x42, 0}},
    {SDLK_F9, {0x43, 0}},
    {SDLK_F10, {0x44, 0}},
};

// Shift+Tab is the back-tab key: scan code 0Fh, character 0.
constexpr Key kBackTab{scan::kTab, 0};

// Decodes one UTF-8 sequence; malformed bytes give U+FFFD.
char32_t NextCodePoint(const std::string& s, size_t& i) {
  // Requires i < s.size(); i moves past every byte consumed.
  const unsigned char lead = static_cast<unsigned char>(s[i++]);
  // The lead byte sets how many continuation bytes follow: 110xxxxx gives 1, 1110xxxx gives 2 and
  // 11110xxx gives 3; a lone continuation byte or any other lead gives -1.
  int extra = lead < 0x80         ? 0
              : (lead >> 5) == 6  ? 1
              : (lead >> 4) == 14 ? 2
              : (lead >> 3) == 30 ? 3
                                  : -1;
  if (extra < 0) return 0xFFFD;
  // For example, "é" is C3 A9: the lead C3 has extra 1, the mask 0x1F leaves 0x03, and (0x03 << 6)
  // | 0x29 gives 0xE9.
  char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // A bad continuation byte is not consumed, so the next call decodes it on its own.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
    c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return c;
}

}  // namespace

std::optional<Key> KeyForKeyDown(const SDL_Keysym& keysym) {
  // Checked before the table, which would otherwise give a plain Tab.
  if (keysym.sym == SDLK_TAB && (keysym.mod & KMOD_SHIFT)) return kBackTab;
  for (const KeyMapping& m : kKeys)
    if (m.sym == keysym.sym) return m.key;
  // The control character is the letter's place in the alphabet: Ctrl+C gives 'c' - 'a' + 1 = 3,
  // with the letter's own scan code.
  if ((keysym.mod & KMOD_CTRL) && keysym.sym >= SDLK_a && keysym.sym <= SDLK_z) {
    std::optional<Key> letter = KeyForAscii(char(keysym.sym));
    if (letter) return Key{letter->scan, uint8_t(keysym.sym - SDLK_a + 1)};
  }
  return std::nullopt;
}

std::vector<Key> KeysForText(const std::string& utf8) {
  std::vector<Key> keys;
  for (size_t i = 0; i < utf8.size();) {
    const char32_t c = NextCodePoint(utf8, i);
    if (c >= 0x20 && c < 0x7F) {
      if (std::optional<Key> key = KeyForAscii(char(c))) keys.push_back(*key);
      continue;
    }
    // Characters that code page 437 places below 0x80 are dropped here, as are code points it
    // lacks.
    if (std::optional<uint8_t> code = UnicodeToCp437(c); code && *code >= 0x80)
      keys.push_back(Key{0, *code});
  }
  return keys;
}

}  // namespace pc
