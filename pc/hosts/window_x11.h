#pragma once
// What the window host asks the X server itself, where SDL has no call for it. Other
// window systems answer yes to both.
#include <SDL.h>

namespace pc {

// Whether the window manager puts a window in full screen when SDL asks
// (_NET_WM_STATE_FULLSCREEN). Without one, SDL reports the screen's size while the window
// keeps its own, so the host makes the window borderless and the size of the display.
bool FullscreenByWindowSystem(SDL_Window* window);

// Whether the X server offers direct rendering (DRI2 or DRI3), without which OpenGL draws
// with the processor; asking costs a round trip, an OpenGL context a great deal more.
bool DirectRenderingOffered(SDL_Window* window);

}  // namespace pc
