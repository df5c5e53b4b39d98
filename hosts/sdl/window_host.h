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
#include "pc/core/result.h"
#include "pc/host.h"
#include "pc/machine.h"

namespace pc {

class WindowHost final : public Host {
 public:
  WindowHost(const std::string& programName, const HostOptions& options);
  ~WindowHost() override;
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  // Opens the window; fails with SDL's reason when there is no display.
  Result<void, std::string> Open();

  // Delivers input, shows a frame when one is due (60 a second at most), paces.
  // Throws HostClosed when the user closed the window or a signal came; later polls
  // return at once.
  void Sync(Machine& machine) override;
  void Bell(Machine& machine) override;
  // DOS console output in text mode, copied to standard output as UTF-8.
  void ConsoleText(Machine& machine, uint8_t cp437) override;

  // Ends the run from inside a poll, for when no call can return (the display was lost):
  // later polls return at once, and the program ends through its exit guard's
  // endFromPoll. Returns the program's DOS return code (closed.status when it has no
  // such ending).
  int EndFromPoll(Machine& machine, const HostClosed& closed);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The whole life of a windowed program: parses the host options (--help and --version
// answered here, a bad option reported with exit status 2), opens the window (without
// a display: a one-line message naming the program, exit status 1), builds the machine
// with the drives, runs `program` and returns its DOS return code. Closing the window
// asks first when the machine's exit guard reports unsaved work, and ends the run with
// status 0; SIGINT, SIGTERM and SIGHUP end it with 128 + the signal and ask the program
// for a rescue copy, whose name goes to standard error. Either way the program itself
// ends the run (HostClosed), so it can print its farewell. A lost display ends the run
// like a signal, from inside the call that found it, with status 1.
int RunInWindow(int argc, char** argv, const std::string& programName, const std::string& version,
                const std::function<void(Machine&)>& program);

}  // namespace pc
