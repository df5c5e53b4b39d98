#pragma once
// The bell as a short tone through SDL's audio, opened at the first ring. Without a sound
// device it stays silent and says so once on standard error; the sound library's own
// complaints are kept off the terminal. The device is closed again once the tone has
// played, so an idle program has no audio thread waking it.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <utility>

namespace pc {

class WindowBell {
 public:
  explicit WindowBell(std::string programName) : programName_(std::move(programName)) {}
  ~WindowBell();
  WindowBell(const WindowBell&) = delete;
  WindowBell& operator=(const WindowBell&) = delete;

  void Ring();
  // Called while the program idles: closes the device once the tone has played.
  void Rest();

 private:
  bool Open();

  std::string programName_;
  bool unavailable_ = false;
  bool subsystem_ = false;
  SDL_AudioDeviceID device_ = 0;
  uint64_t lastRing_ = 0;
};

}  // namespace pc
