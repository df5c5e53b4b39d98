#pragma once
// Browser keys as the keyboard BIOS buffers them: the browser's names for a keydown
// (KeyboardEvent.key and .code) to the host-neutral HostKeyPress or typed text, whose
// mapping (host_keys.h) every host shares.
#include <optional>
#include <string>
#include <vector>

#include "hosts/realtime/host_keys.h"

namespace pc::canvas {

// The keys one keydown gives: the named keys, the keypad (by its code, NumLock as the
// browser reports it) and Ctrl with a letter through KeyForPress; a printable character
// typed without Ctrl or Alt (or with both: AltGr) as typed text. Nothing for keys the PC
// has no use for (Shift alone, Alt with a letter).
std::vector<Key> KeysForBrowserKey(const std::string& key, const std::string& code, int modifiers);

// Ctrl with +, = (its key without Shift), - or 0 (keypad ones included), without Alt: the
// magnifier's steps (1, -1; 0 for the whole screen). Nothing for any other key.
std::optional<int> ZoomKeySteps(const std::string& key, int modifiers);

}  // namespace pc::canvas
