#include "converter/command_line.h"

#include <cstddef>

#include "pc/core/ascii.h"

namespace converter {

bool NextWord(const uint8_t* psp, TailScanner& scanner, WordBuffer& word) {
  if (psp[kTailLength] == 0 || scanner.ended) return false;
  std::size_t stored = 0;
  while (true) {
    // DOS always ends the tail with CR inside the PSP; a tail without one ends there too.
    uint8_t byte = scanner.position < kPspSize ? psp[scanner.position] : pc::ascii::kEnter;
    if (scanner.position < kPspSize) ++scanner.position;
    if (byte == pc::ascii::kEnter) {
      scanner.ended = true;
      if (stored == 0) return false;
      break;
    }
    if (byte == 0x20) {
      if (stored == 0) continue;
      break;
    }
    if (stored + 1 < word.size()) word[stored++] = char(byte);
  }
  word[stored] = 0;
  return true;
}

bool SelectsColorMap(const WordBuffer& option) {
  return option[0] == 'k' || option[0] == 'K';
}

}  // namespace converter
