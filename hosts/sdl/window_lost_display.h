#pragma once
// A lost display: the X server ended, or the connection to it dropped (an SSH-forwarded
// display). Xlib then calls one handler for the whole process, from inside whatever call
// found the loss, and ends the process with status 1 when that handler returns. Nothing
// can unwind through Xlib and SDL to the program, and neither may be called again: what
// is to be kept must be kept from inside the handler, and the handler ends the process.
#include <functional>

namespace pc {

// From this call on, a lost X display runs `ending` on the calling thread, inside the
// call that found the loss; `ending` must end the process (_exit), never return. Another
// thread that finds the loss waits for the ending, and a child process (SDL's message
// box) ends with status 1, as Xlib would end it. Call it once SDL has opened the display
// (SDL sets a handler of its own while it starts). Without X11 it does nothing.
void EndOnLostDisplay(std::function<void()> ending);

}  // namespace pc
