#include "hosts/sdl/window_lost_display.h"

#include <SDL.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <utility>

namespace pc {

namespace {

// Xlib passes its handler nothing but the display: what the handler needs is kept here.
std::function<void()> ending;
pid_t owner = 0;  // the process that installed it, not a child forked since
std::thread::id endingThread;
std::atomic<bool> ended{false};

struct OpaqueDisplay;
using IoErrorHandler = int (*)(OpaqueDisplay*);
using SetIoErrorHandlerFn = IoErrorHandler (*)(IoErrorHandler);

int EndForLostDisplay(OpaqueDisplay*) {
  // SDL's message box: a child process with a connection of its own. Its parent goes on.
  if (getpid() != owner) _exit(1);
  // Only the thread that runs the program may end it; another waits for that.
  if (std::this_thread::get_id() != endingThread)
    for (;;) pause();
  // The ending itself found the loss again: nothing is left to end with.
  if (ended.exchange(true)) _exit(1);
  ending();
  _exit(1);  // `ending` must not return; Xlib would exit(1) after us anyway
}

}  // namespace

void EndOnLostDisplay(std::function<void()> end) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return;
  // Xlib is reached through SDL's own loading of it, and kept loaded: the handler is
  // called from it.
  void* x11 = SDL_LoadObject("libX11.so.6");
  if (!x11) return;
  const auto setHandler =
      reinterpret_cast<SetIoErrorHandlerFn>(SDL_LoadFunction(x11, "XSetIOErrorHandler"));
  if (!setHandler) return;
  ending = std::move(end);
  owner = getpid();
  endingThread = std::this_thread::get_id();
  setHandler(EndForLostDisplay);
}

}  // namespace pc
