#pragma once
// Pointer input on its way from the host to the mouse driver, in the order the user gave
// it. The host leaves it here during its turn of a poll; the driver takes it when the
// host's turn is over, so the host never changes the driver while one of its calls runs.
// Which buttons are held is the driver's to know: the inbox carries presses and releases.
#include <cstdint>
#include <vector>

namespace pc {

class PointerInbox {
 public:
  struct Change {
    enum class Kind : uint8_t { Move, Press, Release };
    Kind kind;
    int x = 0, y = 0;      // Move: screen pixels
    uint16_t buttons = 0;  // Press, Release: button bits
  };

  void Move(int x, int y) { changes_.push_back({Change::Kind::Move, x, y, 0}); }
  void Press(uint16_t buttons) { changes_.push_back({Change::Kind::Press, 0, 0, buttons}); }
  void Release(uint16_t buttons) { changes_.push_back({Change::Kind::Release, 0, 0, buttons}); }
  bool Empty() const { return changes_.empty(); }

  // Hands every change to `apply` in order and empties the inbox.
  template <typename Apply>
  void Take(Apply&& apply) {
    for (const Change& change : changes_) apply(change);
    changes_.clear();
  }

 private:
  std::vector<Change> changes_;
};

}  // namespace pc
