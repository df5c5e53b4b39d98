#pragma once
// The narrow ports through which a host reaches the machine it shows: an input sink for
// what the user does, a read-only display source for what the screen shows, the clock it
// paces, and the exit guard it asks before it closes. A host needs nothing else of the
// machine, so a host can be tested with any implementation of them.
#include <cstdint>

#include "pc/core/clock.h"
#include "pc/exit_guard.h"
#include "pc/keyboard/keyboard_bios.h"
#include "pc/vga/vga.h"

namespace pc {

// The user's input, in screen pixels for the pointer. Buttons are bits (1 left, 2 right,
// 4 middle); the mouse driver alone keeps which are held.
class InputSink {
 public:
  virtual void MovePointer(int x, int y) = 0;
  virtual void PressButtons(uint16_t buttons) = 0;
  virtual void ReleaseButtons(uint16_t buttons) = 0;
  virtual void TypeKey(Key key) = 0;

 protected:
  ~InputSink() = default;
};

// Where the mouse driver's pointer is drawn, when it is.
struct PointerShown {
  bool visible = false;
  int x = 0, y = 0;
};

// What the screen shows: the adapter to compose from (read only), the pointer to draw
// over it, and a way to say that the rows that changed are on the screen now.
class DisplaySource {
 public:
  virtual const Vga& Adapter() const = 0;
  virtual PointerShown Pointer() const = 0;
  // The changed rows were shown: changes are counted afresh from here.
  virtual void RowsShown() = 0;

 protected:
  ~DisplaySource() = default;
};

struct HostPorts {
  InputSink& input;
  DisplaySource& display;
  Clock& clock;
  const ExitGuard& exitGuard;
};

}  // namespace pc
