#include "hosts/realtime/us_layout.h"

#include <cstddef>

namespace pc {

namespace {

// Characters by scan code, unshifted and shifted, for the scan codes 00h..39h
// (space is 39h). A space in these rows means "no printable character".
constexpr char kUnshifted[] = "  1234567890-=  qwertyuiop[]  asdfghjkl;'` \\zxcvbnm,./          ";
constexpr char kShifted[] = "  !@#$%^&*()_+  QWERTYUIOP{}  ASDFGHJKL:\"~ |ZXCVBNM<>?          ";

}  // namespace

std::optional<Key> KeyForAscii(char c) {
  switch (c) {
    case '\r':
    case '\n':
      return Key{scan::kEnter, ascii::kEnter};
    case '\b':
      return Key{scan::kBackspace, ascii::kBackspace};
    case '\t':
      return Key{scan::kTab, ascii::kTab};
    case ascii::kEscape:
      return Key{scan::kEscape, ascii::kEscape};
    case ' ':
      return Key{scan::kSpace, ' '};
    default:
      break;
  }
  for (size_t code = 0; code < sizeof kUnshifted - 1; ++code) {
    if (kUnshifted[code] != ' ' && kUnshifted[code] == c) return Key{uint8_t(code), uint8_t(c)};
    if (kShifted[code] != ' ' && kShifted[code] == c) return Key{uint8_t(code), uint8_t(c)};
  }
  return std::nullopt;
}

}  // namespace pc
