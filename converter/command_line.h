#pragma once
// The converter's command line: words read one at a time from the DOS command tail in
// the program segment prefix (length byte at 80h, text from 81h, ended by CR).
#include <array>
#include <cstdint>

namespace converter {

// Offsets in the program segment prefix.
constexpr uint16_t kTailLength = 0x80;
constexpr uint16_t kTailFirstByte = 0x82;  // 81h is the separator after the program name
constexpr uint16_t kPspSize = 0x100;

using WordBuffer = std::array<char, 256>;

// Where the scan stands between calls.
struct TailScanner {
  uint16_t position = kTailFirstByte;
  bool ended = false;  // the carriage return has been met
};

// The four words, in the order they are read.
struct CommandWords {
  WordBuffer input{};
  WordBuffer output{};
  WordBuffer publicName{};
  WordBuffer option{};
};

// Reads the next word of the tail into `word`, NUL-terminated, and reports whether one
// was there. Spaces separate words (runs of them count as one); a tab is part of a word;
// CR ends the line. `psp` points at the program segment prefix (its 256 bytes).
bool NextWord(const uint8_t* psp, TailScanner& scanner, WordBuffer& word);

// True when the option word selects the colour map: it begins with "k" or "K".
bool SelectsColorMap(const WordBuffer& option);

}  // namespace converter
