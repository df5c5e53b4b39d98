// The browser's keys as a PC keyboard gives them: KeyboardEvent.key and .code of the
// named keys, the keypad with and without NumLock, Ctrl with a letter, typed characters
// (AltGr included) and the keys that give nothing. The browser build's own file, run
// here without a browser.
#include "hosts/browser/canvas_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/browser/canvas_bridge.h"

namespace pc::canvas {
namespace {

constexpr int kShift = modifier::kShift, kCtrl = modifier::kCtrl, kAlt = modifier::kAlt,
              kNumLock = modifier::kNumLock;

struct BrowserKeyCase {
  const char* name;
  const char* key;
  const char* code;
  int modifiers;
  std::vector<Key> keys;
};

void PrintTo(const BrowserKeyCase& c, std::ostream* os) {
  *os << c.name;
}

class BrowserKeys : public ::testing::TestWithParam<BrowserKeyCase> {};

TEST_P(BrowserKeys, GiveTheKeysOfAPc) {
  const BrowserKeyCase& c = GetParam();
  EXPECT_EQ(KeysForBrowserKey(c.key, c.code, c.modifiers), c.keys);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, BrowserKeys,
    ::testing::Values(
        BrowserKeyCase{"Enter", "Enter", "Enter", 0, {{scan::kEnter, 0x0D}}},
        BrowserKeyCase{"Escape", "Escape", "Escape", 0, {{scan::kEscape, 0x1B}}},
        BrowserKeyCase{"Backspace", "Backspace", "Backspace", 0, {{scan::kBackspace, 0x08}}},
        BrowserKeyCase{"BackTab", "Tab", "Tab", kShift, {{scan::kTab, 0}}},
        BrowserKeyCase{"ArrowUp", "ArrowUp", "ArrowUp", 0, {{scan::kUp, 0}}},
        BrowserKeyCase{"PageDown", "PageDown", "PageDown", 0, {{scan::kPageDown, 0}}},
        BrowserKeyCase{"F10", "F10", "F10", 0, {{0x44, 0}}},
        BrowserKeyCase{"LetterOnItsUsKey", "a", "KeyA", 0, {{0x1E, 'a'}}},
        BrowserKeyCase{"ShiftedLetter", "A", "KeyA", kShift, {{0x1E, 'A'}}},
        BrowserKeyCase{"DigitRow", "7", "Digit7", 0, {{0x08, '7'}}},
        BrowserKeyCase{"Space", " ", "Space", 0, {{scan::kSpace, ' '}}},
        // A layout that puts the letter elsewhere still types the letter.
        BrowserKeyCase{"LayoutDecides", "z", "KeyY", 0, {{0x2C, 'z'}}},
        BrowserKeyCase{"AccentedInCodePage437", "é", "Digit2", 0, {{0, 0x82}}},
        BrowserKeyCase{"NotInCodePage437", "€", "KeyE", kCtrl | kAlt, {}},
        BrowserKeyCase{"AltGrTypes", "@", "KeyQ", kCtrl | kAlt, {{0x03, '@'}}},
        BrowserKeyCase{"CtrlLetter", "c", "KeyC", kCtrl, {{0x2E, 0x03}}},
        BrowserKeyCase{"CtrlShiftedLetter", "C", "KeyC", kCtrl | kShift, {{0x2E, 0x03}}},
        BrowserKeyCase{"CtrlDigit", "1", "Digit1", kCtrl, {}},
        BrowserKeyCase{"AltLetter", "x", "KeyX", kAlt, {}},
        BrowserKeyCase{"KeypadDigitWithNumLock", "5", "Numpad5", kNumLock, {{0x4C, '5'}}},
        BrowserKeyCase{"KeypadWithoutNumLock", "ArrowUp", "Numpad8", 0, {{scan::kUp, 0}}},
        BrowserKeyCase{"KeypadEnter", "Enter", "NumpadEnter", 0, {{scan::kEnter, 0x0D}}},
        BrowserKeyCase{"KeypadPlus", "+", "NumpadAdd", 0, {{0x4E, '+'}}},
        BrowserKeyCase{"ShiftAlone", "Shift", "ShiftLeft", kShift, {}},
        BrowserKeyCase{"DeadKey", "Dead", "Quote", 0, {}},
        BrowserKeyCase{"F11IsNotAPcKey", "F11", "F11", 0, {}}));

}  // namespace
}  // namespace pc::canvas
