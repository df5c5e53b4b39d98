/*
 * Turns an SDL key-down into the host-neutral HostKeyPress by copying four modifier flags and then
 * looking up the key code. Named keys are looked up in a fixed table. Letters a to z become
 * HostKey::Letter with their character. Any other key keeps whatever key a default-constructed
 * HostKeyPress holds. KeyForKeyDown passes that press to the shared KeyForPress, so this side only
 * translates SDL's names and leaves the choice of BIOS key to the common mapping.
 */
#include "hosts/sdl/window_keys.h"

namespace pc {

namespace {

struct KeyName {
  SDL_Keycode sym;
  HostKey key;
};

// Searched front to back on every press, and each SDL key code appears in it once, so the order of
// entries does not change the result.
constexpr KeyName kKeys[] = {
    {SDLK_RETURN, HostKey::Enter},
    {SDLK_ESCAPE, HostKey::Escape},
    {SDLK_BACKSPACE, HostKey::Backspace},
    {SDLK_TAB, HostKey::Tab},
    {SDLK_PAGEUP, HostKey::PageUp},
    {SDLK_PAGEDOWN, HostKey::PageDown},
    {SDLK_UP, HostKey::Up},
    {SDLK_DOWN, HostKey::Down},
    {SDLK_LEFT, HostKey::Left},
    {SDLK_RIGHT, HostKey::Right},
    {SDLK_HOME, HostKey::Home},
    {SDLK_END, HostKey::End},
    {SDLK_INSERT, HostKey::Insert},
    {SDLK_DELETE, HostKey::Delete},
    {SDLK_F1, HostKey::F1},
    {SDLK_F2, HostKey::F2},
    {SDLK_F3, HostKey::F3},
    {SDLK_F4, HostKey::F4},
    {SDLK_F5, HostKey::F5},
    {SDLK_F6, HostKey::F6},
    {SDLK_F7, HostKey::F7},
    {SDLK_F8, HostKey::F8},
    {SDLK_F9, HostKey::F9},
    {SDLK_F10, HostKey::F10},
    {SDLK_KP_ENTER, HostKey::KeypadEnter},
    {SDLK_KP_0, HostKey::Keypad0},
    {SDLK_KP_1, HostKey::Keypad1},
    {SDLK_KP_2, HostKey::Keypad2},
    {SDLK_KP_3, HostKey::Keypad3},
    {SDLK_KP_4, HostKey::Keypad4},
    {SDLK_KP_5, HostKey::Keypad5},
    {SDLK_KP_6, HostKey::Keypad6},
    {SDLK_KP_7, HostKey::Keypad7},
    {SDLK_KP_8, HostKey::Keypad8},
    {SDLK_KP_9, HostKey::Keypad9},
    {SDLK_KP_PERIOD, HostKey::KeypadPeriod},
    {SDLK_KP_PLUS, HostKey::KeypadPlus},
    {SDLK_KP_MINUS, HostKey::KeypadMinus},
    {SDLK_KP_MULTIPLY, HostKey::KeypadMultiply},
    {SDLK_KP_DIVIDE, HostKey::KeypadDivide},
};

}  // namespace

HostKeyPress PressOf(const SDL_Keysym& keysym) {
  HostKeyPress press;
  // The flags are filled in before the lookup, so even an unknown key carries them. KMOD_SHIFT,
  // KMOD_CTRL and KMOD_ALT each cover the left and the right key together. Caps Lock is not read.
  press.shift = (keysym.mod & KMOD_SHIFT) != 0;
  press.ctrl = (keysym.mod & KMOD_CTRL) != 0;
  press.alt = (keysym.mod & KMOD_ALT) != 0;
  press.numLock = (keysym.mod & KMOD_NUM) != 0;
  for (const KeyName& k : kKeys) {
    if (k.sym == keysym.sym) {
      press.key = k.key;
      return press;
    }
  }
  // SDL gives letter keys their lowercase ASCII codes whatever Shift says, so this range catches
  // every letter and `letter` is always 'a' to 'z'.
  if (keysym.sym >= SDLK_a && keysym.sym <= SDLK_z) {
    press.key = HostKey::Letter;
    press.letter = char(keysym.sym);
  }
  return press;
}

std::optional<Key> KeyForKeyDown(const SDL_Keysym& keysym) {
  return KeyForPress(PressOf(keysym));
}

}  // namespace pc
