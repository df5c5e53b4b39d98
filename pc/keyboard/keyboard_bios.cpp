#include "pc/keyboard/keyboard_bios.h"

#include "pc/core/costs.h"
#include "pc/core/host.h"

namespace pc {

KeyboardBios::KeyboardBios(Clock& clock, Host& host) : clock_(clock), host_(host) {}

// --- 01h: key waiting -----------------------------------------------------------------
// Programs poll this in their loops (FlushKeyboard runs on every editor pass), so it
// is a synchronisation point and never takes the key.
std::optional<Key> KeyboardBios::KeyWaiting() {
  clock_.Charge(cost::kKeyboardCall);
  host_.Sync();
  if (buffer_.empty()) return std::nullopt;
  return buffer_.front();
}

// --- 00h: read key ----------------------------------------------------------------------
// Waits by polling the host, charging each pass, so a waiting program lets the virtual
// clock run (the script host's steps fall due, the window host paces).
Key KeyboardBios::ReadKey() {
  for (;;) {
    clock_.Charge(cost::kKeyboardCall);
    host_.Sync();
    if (!buffer_.empty()) {
      Key key = buffer_.front();
      buffer_.pop_front();
      return key;
    }
  }
}

// --- host side -------------------------------------------------------------------------
// The BIOS beeps and drops the key when its ring buffer is full.
bool KeyboardBios::Push(Key key) {
  if (buffer_.size() >= kCapacity) {
    host_.Bell();
    return false;
  }
  buffer_.push_back(key);
  return true;
}

}  // namespace pc
