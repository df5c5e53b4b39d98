/*
 * Turns a browser key name and its modifiers into BIOS keys. Named keys come from a fixed table. A
 * single-character name is decoded from UTF-8, and Ctrl with a letter gives its control character.
 * Other characters go through the US layout or code page 437. Anything else gives an empty vector,
 * so nothing is pushed.
 */
#include "pc/hosts/canvas_keys.h"

#include <optional>
#include <string_view>

#include "pc/hosts/canvas_bridge.h"
#include "pc/hosts/cp437.h"
#include "pc/hosts/us_layout.h"

namespace pc::canvas {

namespace {

struct KeyMapping {
  std::string_view name;
  Key key;
};

// An ASCII code of 0 marks an extended key; F1 to F10 are scan codes 3Bh to 44h in order.
constexpr KeyMapping kKeys[] = {
    {"Enter", {scan::kEnter, 0x0D}},
    {"Escape", {scan::kEscape, 0x1B}},
    {"Backspace", {scan::kBackspace, 0x08}},
    {"Tab", {scan::kTab, 0x09}},
    {"PageUp", {scan::kPageUp, 0}},
    {"PageDown", {scan::kPageDown, 0}},
    {"ArrowUp", {scan::kUp, 0}},
    {"ArrowDown", {scan::kDown, 0}},
    {"ArrowLeft", {scan::kLeft, 0}},
    {"ArrowRight", {scan::kRight, 0}},
    {"Home", {scan::kHome, 0}},
    {"End", {scan::kEnd, 0}},
    {"Insert", {scan::kInsert, 0}},
    {"Delete", {scan::kDelete, 0}},
    {"F1", {0x3B, 0}},
    {"F2", {0x3C, 0}},
    {"F3", {0x3D, 0}},
    {"F4", {0x3E, 0}},
    {"F5", {0x3F, 0}},
    {"F6", {0x40, 0}},
    {"F7", {0x41, 0}},
    {"F8", {0x42, 0}},
    {"F9", {0x43, 0}},
    {"F10", {0x44, 0}},
};

// Shift+Tab: Tab's scan code with no character.
constexpr Key kBackTab{scan::kTab, 0};

// The one code point of a key name that is a single character, or nothing.
std::optional<char32_t> SingleCharacter(const std::string& s) {
  if (s.empty()) return std::nullopt;
  const unsigned char lead = static_cast<unsigned char>(s[0]);
  // The lead byte fixes the length: 0xxxxxxx 1, 110xxxxx 2, 1110xxxx 3, 11110xxx 4, anything else
  // 0. A name such as "Enter" has 5 bytes against a length of 1, so it is no single character.
  const size_t length = lead < 0x80           ? 1
                        : (lead >> 5) == 0x06 ? 2
                        : (lead >> 4) == 0x0E ? 3
                        : (lead >> 3) == 0x1E ? 4
                                              : 0;
  if (length == 0 || s.size() != length) return std::nullopt;
  // The mask keeps the lead's payload bits; for "é" (C3 A9), 0xC3 & 0x1F = 3, then (3 << 6) | 0x29
  // = 0xE9.
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    const unsigned char next = static_cast<unsigned char>(s[i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (next & 0x3F);
  }
  return c;
}

}  // namespace

std::vector<Key> KeysForBrowserKey(const std::string& name, int modifiers) {
  const bool ctrl = modifiers & modifier::kCtrl, alt = modifiers & modifier::kAlt;
  // Tested before the table, which would otherwise give plain Tab.
  if (name == "Tab" && (modifiers & modifier::kShift)) return {kBackTab};
  for (const KeyMapping& m : kKeys)
    if (m.name == name) return {m.key};
  const std::optional<char32_t> c = SingleCharacter(name);
  if (!c) return {};
  if (ctrl && !alt) {
    // Upper case is folded first, so Ctrl+A and Ctrl+a both give 01h and Ctrl+Z gives 1Ah; Ctrl
    // with a non-letter gives nothing.
    const char32_t lower = *c >= 'A' && *c <= 'Z' ? *c - 'A' + 'a' : *c;
    if (lower >= 'a' && lower <= 'z') {
      std::optional<Key> letter = KeyForAscii(char(lower));
      if (letter) return {Key{letter->scan, uint8_t(lower - 'a' + 1)}};
    }
    return {};
  }
  if (alt && !ctrl) return {};  // Ctrl and Alt together are AltGr: its character counts
  if (*c >= 0x20 && *c < 0x7F) {
    if (std::optional<Key> key = KeyForAscii(char(*c))) return {*key};
    return {};
  }
  // Only characters in the upper half of code page 437 are kept, with scan code 0 since no US key
  // types them.
  if (std::optional<uint8_t> code = UnicodeToCp437(*c); code && *code >= 0x80)
    return {Key{0, *code}};
  return {};
}

}  // namespace pc::canvas
