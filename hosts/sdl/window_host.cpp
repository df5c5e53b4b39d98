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
#include "hosts/realtime/host_pacing.h"
#include "hosts/realtime/png_file.h"
#include "hosts/realtime/shown_frame.h"
#include "hosts/sdl/window_bell.h"
#include "hosts/sdl/window_display.h"
#include "hosts/sdl/window_keys.h"
#include "hosts/sdl/window_lost_display.h"
#include "hosts/sdl/window_signals.h"
#include "hosts/sdl/window_x11.h"
#include "pc/bios/cp437.h"
#include "pc/core/exits.h"
#include "pc/vga/screen_image.h"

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

struct WindowHost::Impl {
  explicit Impl(const std::string& name) : programName(name), bell(name) {}

  std::string programName;
  HostOptions options;
  bool sdlStarted = false;
  WindowDisplay display;
  WindowBell bell;

  ShownFrame screen;  // what the window shows, the pointer over it
  bool frameOwed = false;

  HostEventQueue queue;
  uint16_t buttons = 0;
  std::string swallowText;  // text input that repeats a key already given
  int64_t lastPump = 0;

  FrameSchedule schedule{kFrameInterval};
  WallPace pace{kMaximumLag};
  IdleWatch idle{kIdleAfter};

  // Set once the run is being ended: polls on the way out do nothing.
  bool closing = false;

  // --- frames ---------------------------------------------------------------------

  void MaybePresent(Machine& m, int64_t now) {
    const bool window = display.NeedsWholeFrame();
    if (window || screen.Changed(m)) frameOwed = true;
    if (!frameOwed || !schedule.Due(now)) return;
    const std::vector<Rect>& damage = screen.Update(m, display.Layout(), window);
    display.Present(screen.Shown(), damage);
    schedule.Shown(now);
    frameOwed = false;
    idle.Activity(m.clock.Now());
  }

  // Ctrl+F5: the emulated screen without the pointer, under the first free number.
  void Screenshot(Machine& m) {
    for (int n = 1; n <= 9999; ++n) {
      char name[64];
      std::snprintf(name, sizeof name, "-%04d.png", n);
      const std::string path = programName + name;
      std::error_code ec;
      if (std::filesystem::exists(path, ec)) continue;
      Result<void, std::string> written = WritePng(ComposeFrame(m.vga), path);
      if (!written.ok())
        std::fprintf(stderr, "%s: cannot save %s: %s\n", programName.c_str(), path.c_str(),
                     written.error().c_str());
      return;
    }
  }

  // --- input ----------------------------------------------------------------------

  // One SDL event into the queue; window changes are the display's at once.
  void Translate(const SDL_Event& e) {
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

  void Pump(Machine& m, int64_t now) {
    lastPump = now;
    SDL_Event e;
    while (SDL_PollEvent(&e)) Translate(e);
    if (queue.Empty()) return;
    const HostEventHandlers handlers{
        [&](int x, int y) { return display.ToPointer(x, y); },
        [&] { display.ToggleFullscreen(); },
        [&] { Screenshot(m); },
        [&] { CloseRequested(m); },
    };
    queue.Deliver([&](const HostEvent& event) {
      idle.Activity(m.clock.Now());
      ApplyHostEvent(m, event, buttons, handlers);
    });
  }

  // --- leaving --------------------------------------------------------------------

  // The window manager's close (or the last window closed): at once when nothing would
  // be lost, otherwise only when the user says so. When the question cannot be shown,
  // the run ends with a rescue copy rather than not at all or with the picture lost.
  void CloseRequested(Machine& m) {
    bool rescue = false;
    if (m.exitGuard.unsavedWork && m.exitGuard.unsavedWork()) {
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
    pace.Restart();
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

  // --- pacing ---------------------------------------------------------------------

  // Waits for host events until `until` (wall time): input ends the wait at once.
  void WaitUntil(int64_t until) {
    const int64_t wait = until - WallNow();
    if (wait >= kMillisecond) {
      SDL_Event e;
      if (SDL_WaitEventTimeout(&e, int(wait / kMillisecond))) {
        Translate(e);
        lastPump = 0;  // gather the rest at once
      }
    } else if (wait > 0) {
      std::this_thread::sleep_for(std::chrono::nanoseconds(wait));
    }
  }

  void Pace(Machine& m) {
    const int64_t now = WallNow();
    if (options.speed == Speed::Period) {
      const int64_t ahead = pace.Ahead(m.clock.Now(), now);
      if (ahead >= kMinimumSleep && queue.Empty()) {
        // Never past the frame that is owed.
        WaitUntil(frameOwed ? std::min(now + ahead, schedule.Next()) : now + ahead);
      }
    }
    if (idle.Idle(m.clock.Now()) && !frameOwed && queue.Empty()) BlockWhileIdle(m);
  }

  // The program only polls: wait for host events, at most until the clock's next moment
  // the program can watch, then move the virtual clock on by the time that passed, as
  // polling would have.
  void BlockWhileIdle(Machine& m) {
    const uint64_t virtualBefore = m.clock.Now();
    const int64_t budget = IdleBlockBudget(virtualBefore, m.clock.NextWake(), kIdleBlock);
    if (budget < kMillisecond) return;
    bell.Rest();
    const int64_t before = WallNow();
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, int(budget / kMillisecond))) Translate(e);
    const int64_t after = WallNow();
    if (options.speed == Speed::Period && pace.Anchored()) {
      m.clock.AdvanceTo(pace.VirtualAt(after));
    } else {
      m.clock.AdvanceTo(virtualBefore + uint64_t(after - before));
    }
    lastPump = 0;  // gather the rest at once
  }
};

WindowHost::WindowHost(const std::string& programName, const HostOptions& options)
    : impl_(std::make_unique<Impl>(programName)) {
  impl_->options = options;
}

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
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return Failure{std::string(SDL_GetError())};
  d.sdlStarted = true;
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (!driverChosen && (driver == "offscreen" || driver == "dummy" || driver == "evdev")) {
    return Failure{std::string("cannot open the display")};
  }
  int scale = d.options.scale;
  if (scale <= 0) {
    SDL_Rect usable;
    scale = SDL_GetDisplayUsableBounds(0, &usable) == 0
                ? std::max(WholeScaleFitting(usable.w, usable.h - kDecorationAllowance), 1)
                : 1;
  }
  Result<void, std::string> opened = d.display.Open(d.programName, scale, d.options);
  if (!opened.ok()) return opened;
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  return {};
}

void WindowHost::Sync(Machine& machine) {
  Impl& d = *impl_;
  if (d.closing) return;
  d.CheckSignals();
  const int64_t now = WallNow();
  if (!d.queue.Empty() || now - d.lastPump >= kPumpInterval) d.Pump(machine, now);
  d.MaybePresent(machine, now);
  d.Pace(machine);
}

void WindowHost::Bell(Machine&) {
  impl_->bell.Ring();
}

void WindowHost::ConsoleText(Machine& machine, uint8_t cp437) {
  if (machine.vga.Display() != DisplayKind::Text80x25) return;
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

namespace {

// The exit status when the display was lost, as Xlib's own ending gives.
constexpr int kLostDisplayStatus = 1;

// Where the rescue copy went, with its host path, so the user finds it from the shell.
// A new file is made on the host under the name DOS was given, in its drive's folder.
void ReportRescue(const std::string& programName, const HostOptions& options,
                  const ExitGuard& guard) {
  if (guard.rescue == ExitGuard::Rescue::Failed) {
    std::fprintf(stderr, "%s: the unsaved picture could not be kept\n", programName.c_str());
    return;
  }
  if (guard.rescue != ExitGuard::Rescue::Written) return;
  std::string host;
  const std::string& name = guard.rescueName;
  for (const DriveMount& drive : options.drives) {
    if (name.size() > 3 && drive.letter == name[0])
      host = " (" + (std::filesystem::path(drive.folder) / name.substr(3)).string() + ")";
  }
  std::fprintf(stderr, "%s: the unsaved picture is kept as %s%s\n", programName.c_str(),
               name.c_str(), host.c_str());
}

}  // namespace

int RunInWindow(int argc, char** argv, const std::string& programName, const std::string& version,
                const std::function<void(Machine&)>& program) {
  std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
  Result<HostOptions, std::string> parsed = ParseHostOptions(args);
  if (!parsed.ok()) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", programName.c_str(),
                 parsed.error().c_str(), programName.c_str());
    return 2;
  }
  const HostOptions& options = parsed.value();
  if (options.help) {
    std::fputs(HostOptionsHelp(programName).c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("%s %s\n", programName.c_str(), version.c_str());
    return 0;
  }
  // Whether the program still runs, for the ending of a lost display: that may come as
  // late as the host's own shutdown, and outlives this call.
  struct Run {
    bool running = true;
    int status = 0;
  };
  const auto run = std::make_shared<Run>();
  WindowHost host(programName, options);
  if (Result<void, std::string> opened = host.Open(); !opened.ok()) {
    std::string error = opened.error();
    if (error.empty()) error = "no video device";
    std::fprintf(stderr, "%s: no display available (%s)\n", programName.c_str(), error.c_str());
    return 1;
  }
  MachineSettings settings;
  settings.drives = options.drives;
  Machine machine(settings, &host);
  // No call in between can be left: the program ends from inside the one that found
  // the loss, like after a signal, and the process with it.
  EndOnLostDisplay([run, &programName, &options, &host, &machine] {
    if (run->running) {
      std::fprintf(stderr, "%s: the display was lost\n", programName.c_str());
      run->status = host.EndFromPoll(machine, HostClosed{kLostDisplayStatus, true});
      ReportRescue(programName, options, machine.exitGuard);
    }
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(run->status);
  });
  try {
    program(machine);
  } catch (const ProgramTerminated& end) {
    run->status = end.returnCode;
  } catch (const HostClosed& closed) {
    run->status = closed.status;
  }
  run->running = false;
  ReportRescue(programName, options, machine.exitGuard);
  std::fflush(stdout);
  return run->status;
}

}  // namespace pc
