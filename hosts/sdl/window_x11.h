#pragma once
// What the window host asks the X server itself, where SDL has no call for it. Other
// window systems answer yes to both questions.
#include <SDL.h>

namespace pc {

// Whether the window manager puts a window in full screen when SDL asks
// (_NET_WM_STATE_FULLSCREEN). Without one, SDL reports the screen's size while the window
// keeps its own, so the host makes the window borderless and the size of the display.
bool FullscreenByWindowSystem(SDL_Window* window);

// Whether the X server offers direct rendering (DRI2 or DRI3), without which OpenGL draws
// with the processor; asking costs a round trip, an OpenGL context a great deal more.
bool DirectRenderingOffered(SDL_Window* window);

// SDL wakes its own wait for events by sending the window an event over a second
// connection. When the window is gone by the time the X server reads that event (the
// program ended meanwhile and the server had no processor time), the server answers with
// an error that Xlib's default handler turns into exit(1): a clean end reported as a
// failure. From this call on, that one error is ignored; every other goes on as before.
// Call it before SDL starts its video: SDL keeps the handler it finds then and puts it
// back just before it closes that second connection, where the error shows.
void IgnoreWakeupsOfGoneWindows();

}  // namespace pc
