#include "hosts/sdl/window_host.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "hosts/realtime/host_events.h"
#include "hosts/realtime/png_file.h"
#include "hosts/realtime/realtime_core.h"
#include "hosts/sdl/window_bell.h"
#include "hosts/sdl/window_display.h"
#include "hosts/sdl/window_keys.h"
#include "hosts/sdl/window_lost_display.h"
#include "hosts/sdl/window_signals.h"
#include "hosts/sdl/window_x11.h"
#include "pc/bios/cp437.h"
#include "pc/core/exits.h"

namespace pc {

namespace {

using SteadyClock = std::chrono::steady_clock;

using namespace pacing;

// Room for the window's title bar and borders when choosing the scale.
constexpr int kDecorationAllowance = 64;

// The question before a close would lose the picture.
constexpr const char* kCloseQuestion = "Tekening niet bewaard. Toch afsluiten?";
constexpr const char* kQuitButton = "Afsluiten";
constexpr const char* kBackButton = "Terug";
enum CloseChoice { kQuit = 1, kBack = 2 };

int64_t WallNow() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(SteadyClock::now().time_since_epoch())
      .count();
}

// Ctrl + (or =, its key without Shift), Ctrl - and Ctrl 0, on the main keys or the keypad:
// the magnifier's steps (0: the whole screen).
std::optional<int> ZoomKeySteps(const SDL_Keysym& k) {
  if (!(k.mod & KMOD_CTRL) || (k.mod & KMOD_ALT)) return std::nullopt;
  switch (k.sym) {
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS:
      return 1;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
      return -1;
    case SDLK_0:
    case SDLK_KP_0:
      return 0;
    default:
      return std::nullopt;
  }
}

uint16_t ButtonBit(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 1;
    case SDL_BUTTON_RIGHT:
      return 2;
    case SDL_BUTTON_MIDDLE:
      return 4;
    default:
      return 0;
  }
}

}  // namespace

struct WindowHost::Impl final : RealtimePlatform {
  Impl(const std::string& name, const HostOptions& hostOptions, const WindowIdentity& id)
      : programName(name),
        options(hostOptions),
        identity(id),
        bell(name),
        core(*this, RealtimeSettings{hostOptions.speed == Speed::Period, 0}) {}

  std::string programName;
  HostOptions options;
  WindowIdentity identity;
  bool sdlStarted = false;
  WindowDisplay display;
  WindowBell bell;
  std::string swallowText;  // text input that repeats a key already given
  RealtimeCore core;

  // Set once the run is being ended: polls on the way out do nothing.
  bool closing = false;

  // --- the platform for the real-time core ------------------------------------------

  int64_t Now() override { return WallNow(); }

  void Poll(HostEventQueue& queue) override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Translate(e, queue);
  }

  bool Wait(int64_t nanoseconds, HostEventQueue& queue) override {
    if (nanoseconds < kMillisecond) {
      std::this_thread::sleep_for(std::chrono::nanoseconds(nanoseconds));
      return false;
    }
    SDL_Event e;
    if (!SDL_WaitEventTimeout(&e, int(nanoseconds / kMillisecond))) return false;
    Translate(e, queue);
    return true;
  }

  PixelLayout Pixels() const override { return display.Layout(); }
  bool NeedsWholeFrame() override { return display.NeedsWholeFrame(); }
  void Present(const ShownFrame& screen, const std::vector<Rect>& changed) override {
    display.Present(screen, changed);
  }
  void ShowView(const Magnifier& view) override {
    display.SetView(view.View(), view.VisibleScreen(), ViewTitle(programName, view.Level()));
  }
  PointerPosition ToPointer(int x, int y) override { return display.ToPointer(x, y); }
  void ToggleFullscreen() override { display.ToggleFullscreen(); }
  void Resting() override { bell.Rest(); }

  // Ctrl+F5: the emulated screen without the pointer, under the first free number.
  void SaveScreenshot(const ScreenImage& screen) override {
    for (int n = 1; n <= 9999; ++n) {
      char name[64];
      std::snprintf(name, sizeof name, "-%04d.png", n);
      const std::string path = programName + name;
      std::error_code ec;
      if (std::filesystem::exists(path, ec)) continue;
      Result<void, std::string> written = WritePng(screen, path);
      if (!written.ok())
        std::fprintf(stderr, "%s: cannot save %s: %s\n", programName.c_str(), path.c_str(),
                     written.error().c_str());
      return;
    }
  }

  // --- input ----------------------------------------------------------------------

  // One SDL event into the queue; window changes are the display's at once.
  void Translate(const SDL_Event& e, HostEventQueue& queue) {
    HostEvent event;
    switch (e.type) {
      case SDL_QUIT:
        event.type = HostEvent::Type::CloseWindow;
        break;
      case SDL_WINDOWEVENT:
        display.WindowEvent(e.window);
        return;
      case SDL_MOUSEMOTION:
        event.type = HostEvent::Type::Motion;
        event.x = e.motion.x;
        event.y = e.motion.y;
        display.NotePointer(event.x, event.y);
        break;
      case SDL_MOUSEWHEEL:
        if (e.wheel.y == 0) return;
        event.type = HostEvent::Type::Wheel;
        event.x = e.wheel.mouseX;
        event.y = e.wheel.mouseY;
        event.steps = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        event.type =
            e.type == SDL_MOUSEBUTTONDOWN ? HostEvent::Type::ButtonDown : HostEvent::Type::ButtonUp;
        event.x = e.button.x;
        event.y = e.button.y;
        event.button = ButtonBit(e.button.button);
        if (!event.button) return;
        break;
      case SDL_KEYDOWN: {
        const SDL_Keysym& k = e.key.keysym;
        if ((k.mod & KMOD_ALT) && (k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER)) {
          if (e.key.repeat) return;
          event.type = HostEvent::Type::Fullscreen;
        } else if ((k.mod & KMOD_CTRL) && k.sym == SDLK_F5) {
          if (e.key.repeat) return;
          event.type = HostEvent::Type::Screenshot;
        } else if (const std::optional<int> steps = ZoomKeySteps(k)) {
          event.type = HostEvent::Type::ZoomKey;
          event.steps = *steps;
        } else {
          const HostKeyPress press = PressOf(k);
          const std::optional<Key> key = KeyForPress(press);
          if (!key) return;
          if (PressAlsoTyped(press)) swallowText = std::string(1, char(key->character));
          event.type = HostEvent::Type::Key;
          event.key = *key;
        }
        break;
      }
      case SDL_TEXTINPUT: {
        const std::string text = e.text.text;
        if (!swallowText.empty() && text == swallowText) {
          swallowText.clear();
          return;
        }
        swallowText.clear();
        for (Key key : KeysForText(text)) {
          event.type = HostEvent::Type::Key;
          event.key = key;
          queue.Push(event);
        }
        return;
      }
      case SDL_DROPFILE:
      case SDL_DROPTEXT:
        SDL_free(e.drop.file);
        return;
      default:
        return;
    }
    queue.Push(event);
  }

  // --- leaving --------------------------------------------------------------------

  // The window manager's close (or the last window closed): at once when nothing would
  // be lost, otherwise only when the user says so. When the question cannot be shown,
  // the run ends with a rescue copy rather than not at all or with the picture lost.
  void CloseRequested() override {
    bool rescue = false;
    const ExitGuard& guard = core.Ports().exitGuard;
    if (guard.unsavedWork && guard.unsavedWork()) {
      const int choice = AskBeforeClosing();
      if (choice == kBack) return;
      rescue = choice != kQuit;
    }
    End(HostClosed{0, rescue});
  }

  // kQuit, kBack, or -1 when no box could be shown.
  int AskBeforeClosing() {
    const SDL_MessageBoxButtonData choices[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kQuit, kQuitButton},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kBack, kBackButton},
    };
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_WARNING;
    box.window = display.Window();
    box.title = programName.c_str();
    box.message = kCloseQuestion;
    box.numbuttons = int(std::size(choices));
    box.buttons = choices;
    int choice = -1;
    int failed = 0;
    {
      // SDL waits for the box deaf to signals: a signal ends the box instead.
      const ChildrenEndOnSignal signalsEndTheBox;
      failed = SDL_ShowMessageBox(&box, &choice);
    }
    // The time spent in the box is not the program's: pacing starts afresh.
    core.RestartPacing();
    // A signal while the box was up, or with the answer, ends the run as anywhere else.
    CheckSignals();
    if (failed != 0) {
      std::fprintf(stderr, "%s: cannot ask before closing: %s\n", programName.c_str(),
                   SDL_GetError());
      return -1;
    }
    // The box closed by its own window manager button counts as going back.
    return choice == kQuit ? kQuit : kBack;
  }

  void CheckSignals() {
    if (const int signal = PendingSignal()) End(HostClosed{128 + signal, true});
  }

  [[noreturn]] void End(const HostClosed& closed) {
    closing = true;
    throw closed;
  }
};

WindowHost::WindowHost(const std::string& programName, const HostOptions& options,
                       const WindowIdentity& identity)
    : impl_(std::make_unique<Impl>(programName, options, identity)) {}

WindowHost::~WindowHost() {
  std::fflush(stdout);
  const bool started = impl_->sdlStarted;
  impl_.reset();
  // SDL goes last, after the window and the sound that use it.
  if (started) SDL_Quit();
}

Result<void, std::string> WindowHost::Open() {
  Impl& d = *impl_;
  // SDL would turn SIGINT and SIGTERM into a quit event, which asks the user; a signal
  // must end the run, with a rescue copy of unsaved work.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  CatchEndingSignals();
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // Without a display SDL would fall back to drawing off screen, and the user would see
  // nothing: ask for a real one unless a driver was chosen on purpose.
  const bool driverChosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
  if (!driverChosen && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    return Failure{std::string("neither DISPLAY nor WAYLAND_DISPLAY is set")};
  }
  if (!driverChosen)
    SDL_SetHint(SDL_HINT_VIDEODRIVER, std::getenv("WAYLAND_DISPLAY") ? "wayland,x11" : "x11");
  IgnoreWakeupsOfGoneWindows();
  // The names the desktop finds the window by; a user's own choice stays.
  if (!d.identity.windowClass.empty())
    setenv("SDL_VIDEO_X11_WMCLASS", d.identity.windowClass.c_str(), 0);
  if (!d.identity.applicationId.empty())
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", d.identity.applicationId.c_str(), 0);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return Failure{std::string(SDL_GetError())};
  d.sdlStarted = true;
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (!driverChosen && (driver == "offscreen" || driver == "dummy" || driver == "evdev")) {
    return Failure{std::string("cannot open the display")};
  }
  // The largest whole multiple the display has room for, the window's borders included;
  // a larger --scale would put the window partly off the screen.
  SDL_Rect usable;
  const int fitting =
      SDL_GetDisplayUsableBounds(0, &usable) == 0
          ? std::max(WholeScaleFitting(usable.w, usable.h - kDecorationAllowance), 1)
          : 0;
  int scale = d.options.scale;
  if (scale <= 0) {
    scale = std::max(fitting, 1);
  } else if (fitting > 0 && scale > fitting) {
    std::fprintf(stderr, "%s: --scale %d does not fit the display (%d x %d); using %d\n",
                 d.programName.c_str(), scale, usable.w, usable.h, fitting);
    scale = fitting;
  }
  Result<void, std::string> opened = d.display.Open(d.programName, scale, d.options);
  if (!opened.ok()) return opened;
  if (d.identity.iconPixels && d.identity.iconSize > 0)
    d.display.SetIcon(d.identity.iconSize, d.identity.iconPixels);
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  return {};
}

void WindowHost::Attach(const HostPorts& ports) {
  impl_->core.Attach(ports);
}

void WindowHost::Sync() {
  Impl& d = *impl_;
  if (d.closing) return;
  d.CheckSignals();
  d.core.Sync();
}

void WindowHost::Bell() {
  impl_->bell.Ring();
}

void WindowHost::ConsoleText(uint8_t cp437) {
  if (impl_->core.Ports().display.Adapter().Display() != DisplayKind::Text80x25) return;
  switch (cp437) {
    case '\r':
    case 0x07:  // sounded by the bell
      return;
    case '\n':
      std::fputc('\n', stdout);
      std::fflush(stdout);
      return;
    case '\b':
    case '\t':
      std::fputc(cp437, stdout);
      return;
    default:
      std::fputs(Cp437ToUtf8(cp437).c_str(), stdout);
  }
}

int WindowHost::EndFromPoll(Machine& machine, const HostClosed& closed) {
  impl_->closing = true;
  if (!machine.exitGuard.endFromPoll) return closed.status;
  try {
    machine.exitGuard.endFromPoll(closed);
  } catch (const ProgramTerminated& end) {
    return end.returnCode;
  }
  return closed.status;
}

}  // namespace pc
