#pragma once
// Control characters of code page 437: those the keyboard types, and the bell, line feed
// and carriage return that programs write.
#include <cstdint>

namespace pc::ascii {
constexpr uint8_t kBell = 0x07, kBackspace = 0x08, kTab = 0x09, kLineFeed = 0x0A, kEnter = 0x0D,
                  kEscape = 0x1B;
}  // namespace pc::ascii
