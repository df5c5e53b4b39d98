#pragma once
// What the machine asks of whoever shows it: the window host (SDL2), the canvas host
// (browser), the script host (tests) or the console host (the converter). Every keyboard
// or mouse poll is a synchronisation point: the host delivers due input into the keyboard
// buffer and the mouse driver, shows a frame when one is due, and paces the virtual clock.
#include <cstdint>

namespace pc {

class Machine;

class Host {
 public:
  virtual ~Host() = default;
  // Called by the keyboard BIOS and the mouse driver on every poll.
  virtual void Sync(Machine& machine) = 0;
  // The bell (character 07h through the BIOS teletype or DOS console output).
  virtual void Bell(Machine&) {}
  // Text that DOS writes to the console while the display is in text mode; the window
  // host copies it to standard output as UTF-8 so start-up messages stay readable.
  virtual void ConsoleText(Machine&, uint8_t /*cp437*/) {}
  // DOS closed a file on `drive` (function 3Eh, or at termination): what was written
  // is on the host now. The canvas host saves its browser-stored drive here.
  virtual void FileClosed(Machine&, char /*drive*/) {}
};

// A host that does nothing: for unit tests of single components.
class NullHost final : public Host {
 public:
  void Sync(Machine&) override {}
};

}  // namespace pc
