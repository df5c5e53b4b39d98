// Watches a program's window from the X server's side, for bench/window_bench.sh:
//
//   window_probe shown NAME X Y RRGGBB -- PROGRAM [ARG]...
//     starts PROGRAM (its standard output discarded) and prints the milliseconds from its
//     exec to the moment a window titled NAME shows colour RRGGBB at (X, Y); then ends
//     the program (SIGTERM).
//   window_probe pixel WINDOW X Y
//     prints the colour (RRGGBB) of pixel (X, Y) of the window, or fails while it shows
//     nothing. Unlike ImageMagick's import it never grabs the server, which can hold up a
//     program that is still setting up OpenGL.
//   window_probe frames WINDOW SECONDS
//     counts the frames the window receives for SECONDS: the X server reports every
//     drawing into the window (DAMAGE); drawings less than 4 ms apart are one frame.
//
// Nothing here runs in the tests or in CI.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

double NowMs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// A window titled `name` anywhere below `root`, or 0.
Window FindNamed(Display* display, Window root, const char* name) {
  Window parent, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, root, &root, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    char* title = nullptr;
    if (XFetchName(display, children[i], &title) && title) {
      if (std::strcmp(title, name) == 0) found = children[i];
      XFree(title);
    }
    if (!found) found = FindNamed(display, children[i], name);
  }
  if (children) XFree(children);
  return found;
}

int IgnoreErrors(Display*, XErrorEvent*) {
  return 0;
}

int Shown(Display* display, int argc, char** argv) {
  if (argc < 8 || std::strcmp(argv[6], "--") != 0) return 2;
  const char* name = argv[2];
  const int x = std::atoi(argv[3]), y = std::atoi(argv[4]);
  const unsigned long want = std::strtoul(argv[5], nullptr, 16);
  const double start = NowMs();
  const pid_t child = fork();
  if (child == 0) {
    std::freopen("/dev/null", "w", stdout);  // the probe's own output is the figure
    execvp(argv[7], argv + 7);
    _exit(127);
  }
  XSetErrorHandler(IgnoreErrors);  // the window may go while it is read
  double shownAt = -1;
  while (NowMs() - start < 20000) {
    const Window window = FindNamed(display, DefaultRootWindow(display), name);
    if (window) {
      XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
      if (image) {
        const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
        XDestroyImage(image);
        if (pixel == want) {
          shownAt = NowMs();
          break;
        }
      }
    }
    usleep(500);
  }
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  if (shownAt < 0) {
    std::fprintf(stderr, "window_probe: %s never showed %06lx at (%d, %d)\n", name, want, x, y);
    return 1;
  }
  std::printf("%.1f\n", shownAt - start);
  return 0;
}

int Pixel(Display* display, int argc, char** argv) {
  if (argc < 5) return 2;
  const Window window = Window(std::strtoul(argv[2], nullptr, 0));
  XSetErrorHandler(IgnoreErrors);
  XImage* image =
      XGetImage(display, window, std::atoi(argv[3]), std::atoi(argv[4]), 1, 1, AllPlanes, ZPixmap);
  if (!image) return 1;
  std::printf("%06lX\n", XGetPixel(image, 0, 0) & 0xFFFFFF);
  XDestroyImage(image);
  return 0;
}

int Frames(Display* display, int argc, char** argv) {
  if (argc < 4) return 2;
  const Window window = Window(std::strtoul(argv[2], nullptr, 0));
  const double seconds = std::atof(argv[3]);
  int eventBase = 0, errorBase = 0;
  if (!XDamageQueryExtension(display, &eventBase, &errorBase)) {
    std::fprintf(stderr, "window_probe: the X server has no DAMAGE extension\n");
    return 1;
  }
  XDamageCreate(display, window, XDamageReportRawRectangles);
  XSync(display, False);
  const double start = NowMs();
  double last = -1e9;
  long frames = 0, drawings = 0;
  const int fd = ConnectionNumber(display);
  while (NowMs() - start < seconds * 1000) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type != eventBase + XDamageNotify) continue;
      const double at = NowMs();
      ++drawings;
      if (at - last > 4) ++frames;
      last = at;
    }
    fd_set fds;
    FD_ZERO(&fds);
    FD_SET(fd, &fds);
    timeval wait{0, 2000};
    select(fd + 1, &fds, nullptr, nullptr, &wait);
  }
  std::printf("%.1f frames/s (%ld frames, %ld drawings in %.1f s)\n", frames / seconds, frames,
              drawings, seconds);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "window_probe: cannot open the display\n");
    return 1;
  }
  int status = 2;
  if (argc > 1 && std::strcmp(argv[1], "shown") == 0) status = Shown(display, argc, argv);
  if (argc > 1 && std::strcmp(argv[1], "frames") == 0) status = Frames(display, argc, argv);
  if (argc > 1 && std::strcmp(argv[1], "pixel") == 0) status = Pixel(display, argc, argv);
  if (status == 2)
    std::fprintf(stderr,
                 "usage: window_probe shown NAME X Y RRGGBB -- PROGRAM [ARG]...\n"
                 "       window_probe pixel WINDOW X Y\n"
                 "       window_probe frames WINDOW SECONDS\n");
  XCloseDisplay(display);
  return status;
}
