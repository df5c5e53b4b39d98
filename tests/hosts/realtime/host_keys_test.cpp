// Host keys as a PC keyboard gives them: the keys that come as presses (Enter, Esc, the
// cursor and editing keys, F1-F10, Shift+Tab, Ctrl with a letter, the keypad with and
// without NumLock) and typed text (ASCII on its US key, accented letters in code page
// 437 with scan code 0). No SDL: any host names its keys this way.
#include "hosts/realtime/host_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace pc {
namespace {

// Pairs a host press with the PC key it should give. std::nullopt stands for a press that gives no
// key.
struct PressCase {
  const char* name;
  HostKeyPress press;
  std::optional<Key> key;
  bool alsoTyped;  // the host's text input repeats it
};

void PrintTo(const PressCase& c, std::ostream* os) {
  *os << c.name;
}

// Builds a press with every modifier off unless asked for.
HostKeyPress Press(HostKey key, bool shift = false, bool ctrl = false, bool numLock = false) {
  HostKeyPress p;
  p.key = key;
  p.shift = shift;
  p.ctrl = ctrl;
  p.numLock = numLock;
  return p;
}

// Shift is always off here. The letter is given in lower case and is only filled in for
// HostKey::Letter presses.
HostKeyPress Letter(char letter, bool ctrl) {
  HostKeyPress p = Press(HostKey::Letter, false, ctrl);
  p.letter = letter;
  return p;
}

class Presses : public ::testing::TestWithParam<PressCase> {};

// Both functions are checked on the same press. In these cases alsoTyped is true exactly where the
// keypad yields a printable character. Enter, Escape, Tab and Ctrl letters carry control codes but
// are not repeated as text.
TEST_P(Presses, GiveTheKeyOfAPc) {
  EXPECT_EQ(KeyForPress(GetParam().press), GetParam().key);
  EXPECT_EQ(PressAlsoTyped(GetParam().press), GetParam().alsoTyped);
}

// A Ctrl letter carries its place in the alphabet as the character: 'a' gives 0x01 and 'z' gives
// 0x1A. On the keypad, Shift and NumLock cancel each other. Keypad8 with both gives the navigation
// key with character 0, and Keypad8 with Shift alone gives '8'. Keypad5 with neither gives
// nothing. KeypadPlus gives '+' even without NumLock. A plain letter gives no key because it
// arrives as text.
INSTANTIATE_TEST_SUITE_P(
    Keys, Presses,
    ::testing::Values(
        PressCase{"Enter", Press(HostKey::Enter), Key{0x1C, 0x0D}, false},
        PressCase{"KeypadEnter", Press(HostKey::KeypadEnter), Key{0x1C, 0x0D}, false},
        PressCase{"Escape", Press(HostKey::Escape), Key{0x01, 0x1B}, false},
        PressCase{"Backspace", Press(HostKey::Backspace), Key{0x0E, 0x08}, false},
        PressCase{"Tab", Press(HostKey::Tab), Key{0x0F, 0x09}, false},
        PressCase{"ShiftTab", Press(HostKey::Tab, true), Key{0x0F, 0x00}, false},
        PressCase{"Up", Press(HostKey::Up), Key{0x48, 0}, false},
        PressCase{"PageDown", Press(HostKey::PageDown), Key{0x51, 0}, false},
        PressCase{"Delete", Press(HostKey::Delete), Key{0x53, 0}, false},
        PressCase{"F1", Press(HostKey::F1), Key{0x3B, 0}, false},
        PressCase{"F10", Press(HostKey::F10), Key{0x44, 0}, false},
        PressCase{"CtrlA", Letter('a', true), Key{0x1E, 0x01}, false},
        PressCase{"CtrlZ", Letter('z', true), Key{0x2C, 0x1A}, false},
        PressCase{"PlainLetterComesAsText", Letter('q', false), std::nullopt, false},
        PressCase{"Keypad7WithNumLock", Press(HostKey::Keypad7, false, false, true), Key{0x47, '7'},
                  true},
        PressCase{"Keypad7IsHome", Press(HostKey::Keypad7), Key{0x47, 0}, false},
        PressCase{"Keypad2IsDown", Press(HostKey::Keypad2), Key{0x50, 0}, false},
        PressCase{"Keypad0IsInsert", Press(HostKey::Keypad0), Key{0x52, 0}, false},
        PressCase{"KeypadPeriodWithNumLock", Press(HostKey::KeypadPeriod, false, false, true),
                  Key{0x53, '.'}, true},
        PressCase{"KeypadPeriodIsDelete", Press(HostKey::KeypadPeriod), Key{0x53, 0}, false},
        PressCase{"ShiftTurnsNumLockAround", Press(HostKey::Keypad8, true, false, true),
                  Key{0x48, 0}, false},
        PressCase{"ShiftGivesTheDigitWithoutNumLock", Press(HostKey::Keypad8, true), Key{0x48, '8'},
                  true},
        PressCase{"Keypad5WithoutNumLockIsNothing", Press(HostKey::Keypad5), std::nullopt, false},
        PressCase{"KeypadPlus", Press(HostKey::KeypadPlus), Key{0x4E, '+'}, true},
        PressCase{"KeypadDivide", Press(HostKey::KeypadDivide, false, false, true), Key{0x35, '/'},
                  true},
        PressCase{"Unknown", Press(HostKey::None), std::nullopt, false}),
    [](const auto& p) { return std::string(p.param.name); });

// Holds UTF-8 input and the keys it should type. An empty list means nothing is typed.
struct TextCase {
  const char* name;
  std::string utf8;
  std::vector<Key> keys;
};

void PrintTo(const TextCase& c, std::ostream* os) {
  *os << c.name;
}

class Text : public ::testing::TestWithParam<TextCase> {};

// KeysForText is expected to give one key per character it accepts, in input order.
TEST_P(Text, TypesTheKeysOfAPc) {
  EXPECT_EQ(KeysForText(GetParam().utf8), GetParam().keys);
}

// '!' shares scan code 0x02 with '1', the key it is shifted from. Each accented letter gets scan
// code 0 with its code page 437 byte. A euro sign, a lone UTF-8 lead byte, and the control
// characters 0x01 and 0x7F each give no keys.
INSTANTIATE_TEST_SUITE_P(
    Typed, Text,
    ::testing::Values(TextCase{"LowerAndUpper", "aZ", {{0x1E, 'a'}, {0x2C, 'Z'}}},
                      TextCase{"DigitsAndSigns", "1.!", {{0x02, '1'}, {0x34, '.'}, {0x02, '!'}}},
                      TextCase{"Space", " ", {{0x39, ' '}}},
                      TextCase{"AccentedLettersInCodePage437",
                               "\xC3\xA9\xC3\xAB\xC3\x87\xC3\xB1",  // é ë Ç ñ
                               {{0, 0x82}, {0, 0x89}, {0, 0x80}, {0, 0xA4}}},
                      TextCase{"EuroSignIsNotInCodePage437", "\xE2\x82\xAC", {}},
                      TextCase{"BrokenUtf8IsDropped", "\xC3", {}},
                      TextCase{"ControlCharactersAreNotText", "\x01\x7F", {}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace pc
