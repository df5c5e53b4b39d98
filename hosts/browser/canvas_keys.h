#pragma once
// Browser keys as the keyboard BIOS buffers them: the browser's names for a keydown
// (KeyboardEvent.key and .code) to the host-neutral HostKeyPress or typed text, whose
// mapping (host_keys.h) every host shares.
#include <string>
#include <vector>

#include "hosts/realtime/host_keys.h"

namespace pc::canvas {

// The keys one keydown gives: the named keys, the keypad (by its code, NumLock as the
// browser reports it) and Ctrl with a letter through KeyForPress; a printable character
// typed without Ctrl or Alt (or with both: AltGr) as typed text. Nothing for keys the PC
// has no use for (Shift alone, Alt with a letter).
std::vector<Key> KeysForBrowserKey(const std::string& key, const std::string& code, int modifiers);

}  // namespace pc::canvas
