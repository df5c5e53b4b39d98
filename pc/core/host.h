#pragma once
// What the machine asks of whoever shows it: the window host (SDL2), the canvas host
// (browser), the script host (tests) or the console host (the converter). The BIOS, the
// mouse driver and DOS call it without knowing the machine they are part of; a host
// reaches the machine only through the ports it is attached to (pc/host_ports.h).
#include <cstdint>

namespace pc {

class Host {
 public:
  virtual ~Host() = default;
  // An input poll (keyboard BIOS 00h/01h, mouse functions 3 and 6): due input arrives,
  // a frame is shown when one is due, the clock is paced.
  virtual void Sync() = 0;
  // The bell (character 07h through the BIOS teletype or DOS console output).
  virtual void Bell() {}
  // A character DOS writes to the console while the display is in text mode; the window
  // host copies it to standard output as UTF-8 so start-up messages stay readable.
  virtual void ConsoleText(uint8_t /*cp437*/) {}
  // DOS closed a file on `drive` (function 3Eh, or at termination): what was written is
  // on the host now. The canvas host saves its browser-stored drive here.
  virtual void FileClosed(char /*drive*/) {}
};

// A host that does nothing: for unit tests of single components.
class NullHost final : public Host {
 public:
  void Sync() override {}
};

}  // namespace pc
