#pragma once
// Keyboard BIOS (INT 16h): a buffer of (scan code, character) pairs, "is a key
// waiting" (01h) and "read a key" (00h). Both are input polls: they let the host
// deliver what is due before they look at the buffer.
#include <cstdint>
#include <deque>
#include <optional>

#include "pc/core/ascii.h"
#include "pc/core/clock.h"

namespace pc {

class Host;

struct Key {
  uint8_t scan = 0;
  uint8_t character = 0;  // code page 437; 0 for extended keys
  bool operator==(const Key&) const = default;
};

// PC scan codes of the keys the programs and hosts care about.
namespace scan {
constexpr uint8_t kEscape = 0x01, kBackspace = 0x0E, kTab = 0x0F, kEnter = 0x1C, kSpace = 0x39,
                  kF1 = 0x3B, kF5 = 0x3F, kHome = 0x47, kUp = 0x48, kPageUp = 0x49, kLeft = 0x4B,
                  kRight = 0x4D, kEnd = 0x4F, kDown = 0x50, kPageDown = 0x51, kInsert = 0x52,
                  kDelete = 0x53;
}  // namespace scan

class KeyboardBios {
 public:
  static constexpr size_t kCapacity = 15;  // the BIOS ring buffer holds 15 keys

  KeyboardBios(Clock& clock, Host& host);

  // 01h: the next key without taking it, or nothing.
  std::optional<Key> KeyWaiting();
  // 00h: take the next key, waiting (polling the host) until there is one.
  Key ReadKey();

  // Host side: a key typed by the user. A full buffer drops the key (and beeps).
  bool Push(Key key);
  size_t Pending() const { return buffer_.size(); }
  void Clear() { buffer_.clear(); }

 private:
  Clock& clock_;
  Host& host_;
  std::deque<Key> buffer_;
};

}  // namespace pc
