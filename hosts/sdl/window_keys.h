#pragma once
// Host keys (SDL2) as the keyboard BIOS buffers them: SDL's key names to the host-neutral
// HostKeyPress, whose mapping (host_keys.h) every host shares.
#include <SDL.h>

#include <optional>

#include "hosts/realtime/host_keys.h"

namespace pc {

// SDL's key and modifiers as a HostKeyPress; HostKey::None for keys the BIOS does not get
// from a press (printable keys come as text input instead).
HostKeyPress PressOf(const SDL_Keysym& keysym);

// The key a press gives, or nothing (see KeyForPress).
std::optional<Key> KeyForKeyDown(const SDL_Keysym& keysym);

}  // namespace pc
