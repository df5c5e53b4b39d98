#pragma once
// What a service asks of the world outside the PC. The machine answers each call by
// handing itself to its host, so the BIOS, the mouse driver and DOS reach the host
// without knowing the machine they are part of.
#include <cstdint>

namespace pc {

class HostLink {
 public:
  // An input poll: due input arrives, a frame is shown when due, the clock is paced.
  virtual void Sync() = 0;
  // The bell (character 07h through the BIOS teletype or DOS console output).
  virtual void Bell() = 0;
  // A character DOS writes to the console while the display is in text mode.
  virtual void ConsoleText(uint8_t cp437) = 0;
  // DOS closed a file on `drive`: what was written is on the host now.
  virtual void FileClosed(char drive) = 0;

 protected:
  ~HostLink() = default;
};

}  // namespace pc
