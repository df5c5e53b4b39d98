/*
 * Tests how a program segment prefix's command tail is split into words and how the colour-map
 * option is recognised. Psp builds a prefix holding the length byte and the tail from 81h, ended
 * by CR. Words calls NextWord four times with one shared TailScanner, so each call resumes where
 * the last one stopped. One test checks a tail that the simulated DOS built from real arguments.
 */
#include "converter/command_line.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "pc/machine.h"

namespace converter {
namespace {

// A program segment prefix whose tail holds `text` (from 81h) and CR.
std::array<uint8_t, 256> Psp(const std::string& text) {
  std::array<uint8_t, 256> psp{};
  psp[kTailLength] = uint8_t(text.size());
  for (size_t i = 0; i < text.size(); ++i) psp[0x81 + i] = uint8_t(text[i]);
  // The CR sits just past the counted text and is not included in the length byte.
  psp[0x81 + text.size()] = 0x0D;
  return psp;
}

// The four NextWord results; a missing word is shown as "<missing>".
std::vector<std::string> Words(const uint8_t* psp) {
  TailScanner scanner;
  std::vector<std::string> words;
  for (int i = 0; i < 4; ++i) {
    // A fresh zeroed buffer each time, so data() reads as a terminated string.
    WordBuffer word{};
    words.push_back(NextWord(psp, scanner, word) ? std::string(word.data()) : "<missing>");
  }
  return words;
}

struct TailCase {
  const char* name;
  std::string tail;
  std::vector<std::string> words;
};

// Lets gtest name a failing case instead of dumping its fields.
void PrintTo(const TailCase& c, std::ostream* os) {
  *os << c.name;
}

class NextWordCases : public ::testing::TestWithParam<TailCase> {};

TEST_P(NextWordCases, SplitsTheTail) {
  std::array<uint8_t, 256> psp = Psp(GetParam().tail);
  EXPECT_EQ(Words(psp.data()), GetParam().words);
}

const std::string M = "<missing>";
// Every tail except FirstByteSkipped begins with a space, because NextWord never looks at the byte
// at 81h.
INSTANTIATE_TEST_SUITE_P(
    Tails, NextWordCases,
    ::testing::Values(
        TailCase{"Empty", "", {M, M, M, M}}, TailCase{"OnlyTheSeparator", " ", {M, M, M, M}},
        TailCase{"FourWords", " in.pcx out.asm Pic k", {"in.pcx", "out.asm", "Pic", "k"}},
        TailCase{"RunsOfSpaces", " in.pcx    out.asm  Pic", {"in.pcx", "out.asm", "Pic", M}},
        TailCase{"TrailingSpaces", " a b c   ", {"a", "b", "c", M}},
        TailCase{"LeadingSpaces", "    a b", {"a", "b", M, M}},
        TailCase{"TabIsPartOfAWord", " a\tb c\t d", {"a\tb", "c\t", "d", M}},
        TailCase{"ExtraWordsIgnored", " a b c d e f", {"a", "b", "c", "d"}},
        TailCase{"CaseKept", " In.Pcx OUT.asm naam", {"In.Pcx", "OUT.asm", "naam", M}},
        // The byte at 81h is never looked at, whatever it holds.
        TailCase{"FirstByteSkipped", "xab cd", {"ab", "cd", M, M}}),
    [](const ::testing::TestParamInfo<TailCase>& info) { return std::string(info.param.name); });

// The length byte, not the CR, bounds the scan. With 0, nothing is read even though " a b c" and
// its CR are still in the buffer.
TEST(NextWord, ZeroLengthMeansNoWordsWhateverFollows) {
  std::array<uint8_t, 256> psp = Psp(" a b c");
  psp[kTailLength] = 0;
  EXPECT_EQ(Words(psp.data()), (std::vector<std::string>{M, M, M, M}));
}

TEST(NextWord, ReadsTheTailThatDosBuiltFromTheArguments) {
  pc::MachineSettings settings;
  settings.arguments = {"pic.lbm", "pic.asm", "Plaatje", "Kleur"};
  pc::Machine machine(settings);
  const uint8_t* psp = machine.memory.At(machine.dos.PspSegment());
  std::vector<std::string> words = Words(psp);
  EXPECT_EQ(words, (std::vector<std::string>{"pic.lbm", "pic.asm", "Plaatje", "Kleur"}));
}

TEST(SelectsColorMap, FirstLetterKInEitherCase) {
  struct Case {
    const char* option;
    bool selects;
  };
  // Only the first character counts, and it must be k or K. So "ak" fails though it contains a k,
  // and the empty word fails.
  for (const Case& c : {Case{"k", true}, Case{"K", true}, Case{"kleur", true}, Case{"Kx", true},
                        Case{"x", false}, Case{"", false}, Case{"ak", false}}) {
    WordBuffer option{};
    // The zero-filled buffer stays terminated after copying only the characters; "" copies
    // nothing.
    std::copy(c.option, c.option + std::char_traits<char>::length(c.option), option.begin());
    EXPECT_EQ(SelectsColorMap(option), c.selects) << c.option;
  }
}

}  // namespace
}  // namespace converter
