#pragma once
// The window host (SDL2): the screen in a window, whole-multiple scaling with
// letterboxing, Alt+Enter for full screen, Ctrl+F5 for a PNG of the emulated screen,
// the emulated pointer drawn over the frame, host keys and mouse handed to the
// keyboard BIOS and the mouse driver, the bell as a short tone, and pacing: a program
// that sits polling sleeps while the virtual clock is ahead of the wall clock.
#include <functional>
#include <memory>
#include <string>

#include "hosts/sdl/host_options.h"
#include "pc/core/host.h"
#include "pc/core/result.h"
#include "pc/machine.h"

namespace pc {

// What the desktop knows a program's window by: its class (X11's WM_CLASS, which the
// desktop entry's StartupWMClass names), its application id on Wayland (the desktop
// entry's name) and its icon, square, RGBA bytes in memory order. Empty: SDL's defaults.
struct WindowIdentity {
  std::string windowClass;
  std::string applicationId;
  int iconSize = 0;
  const uint32_t* iconPixels = nullptr;
};

class WindowHost final : public Host {
 public:
  WindowHost(const std::string& programName, const HostOptions& options,
             const WindowIdentity& identity = {});
  ~WindowHost() override;
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  // Opens the window; fails with SDL's reason when there is no display.
  Result<void, std::string> Open();

  // The machine the window shows, before its first poll.
  void Attach(const HostPorts& ports);

  // Delivers input, shows a frame when one is due (60 a second at most), paces.
  // Throws HostClosed when the user closed the window or a signal came; later polls
  // return at once.
  void Sync() override;
  void Bell() override;
  // DOS console output in text mode, copied to standard output as UTF-8.
  void ConsoleText(uint8_t cp437) override;

  // Ends the run from inside a poll, for when no call can return (the display was lost):
  // later polls return at once, and the program ends through its exit guard's
  // endFromPoll. Returns the program's DOS return code (closed.status when it has no
  // such ending).
  int EndFromPoll(Machine& machine, const HostClosed& closed);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pc
