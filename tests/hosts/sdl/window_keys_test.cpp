// SDL's keys as the window host hands them on: each SDL key name and modifier set to the
// press a PC keyboard would make.
#include "hosts/sdl/window_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace pc {
namespace {

// A nullopt key means the press gives no PC key at all.
struct SdlCase {
  const char* name;
  SDL_Keycode sym;
  uint16_t mod;
  std::optional<Key> key;
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const SdlCase& c, std::ostream* os) {
  *os << c.name;
}

class SdlKeys : public ::testing::TestWithParam<SdlCase> {};

TEST_P(SdlKeys, MapToThePcKey) {
  // The keysym is zero-initialised, so only sym and mod reach KeyForKeyDown.
  SDL_Keysym keysym{};
  keysym.sym = GetParam().sym;
  keysym.mod = GetParam().mod;
  EXPECT_EQ(KeyForKeyDown(keysym), GetParam().key);
}

// The cases pin modifier handling. Either Shift gives the same Tab result, either Ctrl turns a
// letter into its control code, and a plain letter gives nothing. NumLock decides whether a keypad
// digit carries the character '9' or 0 as its second value.
INSTANTIATE_TEST_SUITE_P(
    Keys, SdlKeys,
    ::testing::Values(SdlCase{"Return", SDLK_RETURN, KMOD_NONE, Key{0x1C, 0x0D}},
                      SdlCase{"KeypadEnter", SDLK_KP_ENTER, KMOD_NUM, Key{0x1C, 0x0D}},
                      SdlCase{"Escape", SDLK_ESCAPE, KMOD_NONE, Key{0x01, 0x1B}},
                      SdlCase{"ShiftTab", SDLK_TAB, KMOD_LSHIFT, Key{0x0F, 0}},
                      SdlCase{"RightShiftTab", SDLK_TAB, KMOD_RSHIFT, Key{0x0F, 0}},
                      SdlCase{"CtrlC", SDLK_c, KMOD_LCTRL, Key{0x2E, 0x03}},
                      SdlCase{"RightCtrlS", SDLK_s, KMOD_RCTRL, Key{0x1F, 0x13}},
                      SdlCase{"PlainLetter", SDLK_c, KMOD_NONE, std::nullopt},
                      SdlCase{"F5", SDLK_F5, KMOD_NONE, Key{0x3F, 0}},
                      SdlCase{"F11IsNotAPcKey", SDLK_F11, KMOD_NONE, std::nullopt},
                      SdlCase{"Keypad9WithNumLock", SDLK_KP_9, KMOD_NUM, Key{0x49, '9'}},
                      SdlCase{"Keypad9IsPageUp", SDLK_KP_9, KMOD_NONE, Key{0x49, 0}},
                      SdlCase{"Keypad4IsLeft", SDLK_KP_4, KMOD_NONE, Key{0x4B, 0}},
                      SdlCase{"KeypadMinus", SDLK_KP_MINUS, KMOD_NONE, Key{0x4A, '-'}},
                      SdlCase{"End", SDLK_END, KMOD_NONE, Key{0x4F, 0}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace pc
