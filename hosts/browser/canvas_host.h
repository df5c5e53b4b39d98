#pragma once
// The canvas host (browser build): the screen in the page's <canvas>, only what changed
// and at most 60 times a second, at the largest whole multiple of 640 x 480 that fits;
// browser pointer and keys handed to the mouse driver and the keyboard BIOS through the
// same queue and mapping as the window's; the bell through Web Audio; Ctrl+F5 offers the
// screen as a PNG download; drive C: in the browser's storage, saved after every file
// close; the page asks before it is left while the program has unsaved work. Pacing
// follows the window's rules through the browser's event loop: the program sleeps while
// its virtual clock is ahead, and one that only polls while nothing changes sleeps until
// the next browser event, so an idle page costs next to nothing.
#include <functional>
#include <memory>
#include <string>

#include "pc/host.h"
#include "pc/machine.h"

namespace pc {

class CanvasHost final : public Host {
 public:
  explicit CanvasHost(const std::string& programName);
  ~CanvasHost() override;
  CanvasHost(const CanvasHost&) = delete;
  CanvasHost& operator=(const CanvasHost&) = delete;

  void Sync(Machine& machine) override;
  void Bell(Machine& machine) override;
  void FileClosed(Machine& machine, char drive) override;

  // A fresh start for the next machine: pacing, buttons and the shown frame.
  void Restart();
  // Shows the program's last screen, whatever the frame rate.
  void ShowFinalScreen(Machine& machine);
  // Waits (asleep) until the user presses a pointer button on the canvas or types.
  void WaitForUser();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The program's whole life in the page: drive C: is the browser-stored folder, the
// program runs on a fresh machine, its last screen stays up when it ends, and a click
// or key on the canvas starts it again. Never returns.
[[noreturn]] void RunInCanvas(const std::string& programName,
                              const std::function<void(Machine&)>& program);

}  // namespace pc
