/*
 * Asks the X server what SDL has no call for: whether the root window's _NET_SUPPORTED lists
 * fullscreen, and whether the server has DRI3 or DRI2. It also installs an Xlib error handler that
 * drops a single kind of error. Each Xlib function is looked up by name in libX11.so.6 through
 * SDL's loader when needed. Both questions get the display from SDL_GetWindowWMInfo and answer
 * true when SDL cannot describe the window, when the window system is not X11, or when SDL was
 * built without its X11 driver.
 */
#include "hosts/sdl/window_x11.h"

#include <SDL_syswm.h>

#include <cstring>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xproto.h>
#endif

namespace pc {

namespace {

// Xlib is reached through SDL's own loading of it: nothing more to link, and nothing at
// all on a system without X11.
using InternAtomFn = Atom (*)(Display*, const char*, Bool);
using GetWindowPropertyFn = int (*)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*,
                                    unsigned long*, unsigned long*, unsigned char**);
using FreeFn = int (*)(void*);
using DefaultRootWindowFn = Window (*)(Display*);
using QueryExtensionFn = Bool (*)(Display*, const char*, int*, int*, int*);

// The atoms the root window's _NET_SUPPORTED lists, searched for `name`.
bool RootSupports(Display* display, const char* name) {
  // Loaded and unloaded within this call; a library that will not load, or any of the four
  // functions missing, answers false.
  void* x11 = SDL_LoadObject("libX11.so.6");
  if (!x11) return false;
  const auto internAtom = reinterpret_cast<InternAtomFn>(SDL_LoadFunction(x11, "XInternAtom"));
  const auto getProperty =
      reinterpret_cast<GetWindowPropertyFn>(SDL_LoadFunction(x11, "XGetWindowProperty"));
  const auto freeData = reinterpret_cast<FreeFn>(SDL_LoadFunction(x11, "XFree"));
  const auto rootOf =
      reinterpret_cast<DefaultRootWindowFn>(SDL_LoadFunction(x11, "XDefaultRootWindow"));
  bool found = false;
  if (internAtom && getProperty && freeData && rootOf) {
    // With only_if_exists set, an atom no client has interned comes back as 0, and then the
    // property is not read at all.
    const Atom supported = internAtom(display, "_NET_SUPPORTED", True);
    const Atom wanted = internAtom(display, name, True);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Reads up to 4096 32-bit items from offset 0 and leaves the property in place; atoms past
    // that many are not searched.
    if (supported != 0 && wanted != 0 &&
        getProperty(display, rootOf(display), supported, 0, 4096, False, XA_ATOM, &type, &format,
                    &count, &after, &data) == Success &&
        data) {
      // Xlib returns format-32 data as an array of C long, the same size as Atom, so the data can
      // be indexed as atoms directly.
      if (type == XA_ATOM && format == 32) {
        const Atom* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count && !found; ++i) found = atoms[i] == wanted;
      }
      freeData(data);
    }
  }
  SDL_UnloadObject(x11);
  return found;
}

bool HasExtension(Display* display, const char* name) {
  void* x11 = SDL_LoadObject("libX11.so.6");
  if (!x11) return false;
  const auto query = reinterpret_cast<QueryExtensionFn>(SDL_LoadFunction(x11, "XQueryExtension"));
  int opcode = 0, event = 0, error = 0;
  // Only the yes or no is used; the opcode and the event and error bases are discarded.
  const bool found = query && query(display, name, &opcode, &event, &error);
  SDL_UnloadObject(x11);
  return found;
}

#if defined(SDL_VIDEO_DRIVER_X11)
using ErrorHandler = int (*)(Display*, XErrorEvent*);
using SetErrorHandlerFn = ErrorHandler (*)(ErrorHandler);

// Xlib keeps one error handler for the whole process and passes it no context: the
// handler before ours can only be kept here.
ErrorHandler handlerBefore = nullptr;

// Only BadWindow from a SendEvent request is dropped; every other error goes to the handler found
// before, or is dropped too when none was recorded.
int IgnoreSendToGoneWindow(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return handlerBefore ? handlerBefore(display, error) : 0;
}
#endif

}  // namespace

void IgnoreWakeupsOfGoneWindows() {
#if defined(SDL_VIDEO_DRIVER_X11)
  // Once a handler before ours is recorded, later calls do nothing, so ours is never recorded as
  // its own predecessor.
  if (handlerBefore) return;
  // Kept loaded: the handler before ours lives in it. Without Xlib there is nothing to do.
  void* x11 = SDL_LoadObject("libX11.so.6");
  if (!x11) return;
  const auto setHandler =
      reinterpret_cast<SetErrorHandlerFn>(SDL_LoadFunction(x11, "XSetErrorHandler"));
  if (setHandler) handlerBefore = setHandler(IgnoreSendToGoneWindow);
#endif
}

bool DirectRenderingOffered(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  // A window SDL cannot describe gets the same yes as other window systems.
  if (!SDL_GetWindowWMInfo(window, &info)) return true;
#if defined(SDL_VIDEO_DRIVER_X11)
  if (info.subsystem == SDL_SYSWM_X11)
    return HasExtension(info.info.x11.display, "DRI3") ||
           HasExtension(info.info.x11.display, "DRI2");
#endif
  return true;
}

bool FullscreenByWindowSystem(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info)) return true;
#if defined(SDL_VIDEO_DRIVER_X11)
  if (info.subsystem == SDL_SYSWM_X11)
    return RootSupports(info.info.x11.display, "_NET_WM_STATE_FULLSCREEN");
#endif
  return true;
}

}  // namespace pc
