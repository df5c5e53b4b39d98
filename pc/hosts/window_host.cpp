#include "pc/hosts/window_host.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <iterator>
#include <thread>
#include <vector>

#include "pc/core/exits.h"
#include "pc/hosts/cp437.h"
#include "pc/hosts/png_file.h"
#include "pc/hosts/pointer_image.h"
#include "pc/hosts/window_keys.h"
#include "pc/vga/screen_image.h"

namespace pc {

namespace {

using SteadyClock = std::chrono::steady_clock;
using std::chrono::nanoseconds;

// The display the programs were made for: every frame fills a 4:3 area, and host
// mouse positions map onto the 640 x 480 pointer space.
constexpr int kBaseWidth = 640;
constexpr int kBaseHeight = 480;
// Room for the window's title bar and borders when choosing the scale.
constexpr int kDecorationAllowance = 64;

constexpr nanoseconds kFrameInterval{1'000'000'000 / 60};
// Input is gathered at most this often; a poll loop calls Sync far more often.
constexpr nanoseconds kPumpInterval{1'000'000};
// Pacing sleeps once the virtual clock is this far ahead, so a polling program wakes a
// few hundred times a second rather than on every poll.
constexpr nanoseconds kMinimumSleep{4'000'000};
// When the program fell this far behind the wall clock (a stall, a suspended
// process), pacing starts afresh instead of letting the program race to catch up.
constexpr nanoseconds kMaximumLag{250'000'000};

// The bell: a square wave, as the PC speaker gives it.
constexpr int kBellRate = 22050;
constexpr int kBellHertz = 800;
constexpr int kBellMilliseconds = 100;
constexpr int16_t kBellAmplitude = 4000;
constexpr uint32_t kBellQueueLimit = kBellRate;  // bytes: do not pile up more than that

// The question before a close would lose the picture.
constexpr const char* kCloseQuestion = "Tekening niet bewaard. Toch afsluiten?";
constexpr const char* kQuitButton = "Afsluiten";
constexpr const char* kBackButton = "Terug";
enum CloseChoice { kQuit = 1, kBack = 2 };

// The signals that end a run from outside. The handler can only leave the number where
// the next poll finds it: a signal handler has no other way to reach the host.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
volatile std::sig_atomic_t pendingSignal = 0;

extern "C" void NoteEndingSignal(int signal) {
  pendingSignal = signal;
}

// One-shot handlers: a second signal while the rescue copy is written ends the process
// the usual way. No SA_RESTART, so a wait for host events returns early.
void CatchEndingSignals() {
  struct sigaction action {};
  action.sa_handler = NoteEndingSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  for (int signal : kEndingSignals) sigaction(signal, &action, nullptr);
}

}  // namespace

struct WindowHost::Impl {
  std::string programName;
  HostOptions options;

  bool sdlStarted = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int textureWidth = 0, textureHeight = 0;
  SDL_Rect destination{0, 0, kBaseWidth, kBaseHeight};
  ScreenImage frame;

  // What the window shows now.
  bool redraw = true;
  uint64_t shownChanges = 0;
  bool shownPointer = false;
  int shownX = -1, shownY = -1;
  SteadyClock::time_point lastPresent{};
  SteadyClock::time_point lastPump{};

  // Pacing: the wall time and virtual time of the same moment.
  bool paced = false;
  SteadyClock::time_point wallStart{};
  uint64_t virtualStart = 0;

  uint16_t buttons = 0;
  std::deque<SDL_Event> pending;  // host events not yet applied

  bool audioTried = false;
  SDL_AudioDeviceID audio = 0;

  // Set once the run is being ended: polls on the way out do nothing.
  bool closing = false;

  // --- window ---------------------------------------------------------------------

  int ChooseScale() const {
    if (options.scale > 0) return options.scale;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
    int scale = std::min(usable.w / kBaseWidth, (usable.h - kDecorationAllowance) / kBaseHeight);
    return std::max(scale, 1);
  }

  // Largest whole multiple of 640 x 480 that fits the window, centred; a window smaller
  // than that gets the largest 4:3 area instead.
  void Layout() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    int scale = std::min(w / kBaseWidth, h / kBaseHeight);
    int dw, dh;
    if (scale >= 1) {
      dw = kBaseWidth * scale;
      dh = kBaseHeight * scale;
    } else if (w * kBaseHeight > h * kBaseWidth) {
      dh = std::max(h, 1);
      dw = dh * kBaseWidth / kBaseHeight;
    } else {
      dw = std::max(w, 1);
      dh = dw * kBaseHeight / kBaseWidth;
    }
    destination = SDL_Rect{(w - dw) / 2, (h - dh) / 2, dw, dh};
  }

  void ToggleFullscreen() {
    bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    redraw = true;
  }

  // --- frames ---------------------------------------------------------------------

  void MaybePresent(Machine& m, SteadyClock::time_point now) {
    const bool pointer = m.mouse.PointerVisible();
    const bool pointerMoved = pointer && (m.mouse.X() != shownX || m.mouse.Y() != shownY);
    if (!redraw && m.vga.ChangeCount() == shownChanges && pointer == shownPointer && !pointerMoved)
      return;
    if (now - lastPresent < kFrameInterval) return;
    shownChanges = m.vga.ChangeCount();
    shownPointer = pointer;
    shownX = m.mouse.X();
    shownY = m.mouse.Y();
    ComposeFrame(m.vga, frame);
    if (pointer) DrawPointer(m.vga, shownX, shownY, frame);
    Present();
    lastPresent = now;
    redraw = false;
  }

  void Present() {
    if (!texture || textureWidth != frame.width || textureHeight != frame.height) {
      if (texture) SDL_DestroyTexture(texture);
      texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                  frame.width, frame.height);
      textureWidth = frame.width;
      textureHeight = frame.height;
    }
    Layout();
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (texture) {
      SDL_UpdateTexture(texture, nullptr, frame.pixels.data(), frame.width * 4);
      SDL_RenderCopy(renderer, texture, nullptr, &destination);
    }
    SDL_RenderPresent(renderer);
  }

  // Ctrl+F5: the emulated screen without the pointer, under the first free number.
  void Screenshot(Machine& m) {
    for (int n = 1; n <= 9999; ++n) {
      char name[64];
      std::snprintf(name, sizeof name, "-%04d.png", n);
      const std::string path = programName + name;
      std::error_code ec;
      if (std::filesystem::exists(path, ec)) continue;
      std::string error;
      if (!WritePng(ComposeFrame(m.vga), path, &error))
        std::fprintf(stderr, "%s: cannot save %s: %s\n", programName.c_str(), path.c_str(),
                     error.c_str());
      return;
    }
  }

  // --- input ----------------------------------------------------------------------

  // Window coordinates to the 640 x 480 pointer space; the driver clamps to its range.
  void MoveTo(Machine& m, int windowX, int windowY) {
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    const double px = double(windowX) * ow / std::max(ww, 1) - destination.x;
    const double py = double(windowY) * oh / std::max(wh, 1) - destination.y;
    m.mouse.HostMove(int(std::floor(px * kBaseWidth / destination.w)),
                     int(std::floor(py * kBaseHeight / destination.h)));
  }

  static uint16_t ButtonBit(uint8_t sdlButton) {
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

  // Takes the host's events into `pending` and applies them in order, but stops before
  // the release of a button pressed in the same pass: a quick click (a few milliseconds
  // between press and release) must show as pressed to at least one poll.
  void Pump(Machine& m) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) pending.push_back(e);
    uint16_t pressedNow = 0;
    while (!pending.empty()) {
      e = pending.front();
      if (e.type == SDL_MOUSEBUTTONUP && (pressedNow & ButtonBit(e.button.button))) break;
      if (e.type == SDL_MOUSEBUTTONDOWN) pressedNow |= ButtonBit(e.button.button);
      pending.pop_front();
      Handle(m, e);
    }
  }

  void Handle(Machine& m, const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
        CloseRequested(m);
        break;
      case SDL_WINDOWEVENT:
        redraw = true;
        break;
      case SDL_MOUSEMOTION:
        MoveTo(m, e.motion.x, e.motion.y);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        MoveTo(m, e.button.x, e.button.y);
        const uint16_t bit = ButtonBit(e.button.button);
        buttons =
            e.type == SDL_MOUSEBUTTONDOWN ? uint16_t(buttons | bit) : uint16_t(buttons & ~bit);
        m.mouse.HostButtons(buttons);
        break;
      }
      case SDL_KEYDOWN: {
        const SDL_Keysym& k = e.key.keysym;
        if ((k.mod & KMOD_ALT) && (k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER)) {
          if (!e.key.repeat) ToggleFullscreen();
        } else if ((k.mod & KMOD_CTRL) && k.sym == SDLK_F5) {
          if (!e.key.repeat) Screenshot(m);
        } else if (std::optional<Key> key = KeyForKeyDown(k)) {
          m.keyboard.Push(*key);
        }
        break;
      }
      case SDL_TEXTINPUT:
        for (Key key : KeysForText(e.text.text)) m.keyboard.Push(key);
        break;
      case SDL_DROPFILE:
      case SDL_DROPTEXT:
        SDL_free(e.drop.file);
        break;
      default:
        break;
    }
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
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kQuit, kQuitButton},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kBack, kBackButton},
    };
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_WARNING;
    box.window = window;
    box.title = programName.c_str();
    box.message = kCloseQuestion;
    box.numbuttons = int(std::size(buttons));
    box.buttons = buttons;
    int choice = -1;
    const int shown = SDL_ShowMessageBox(&box, &choice);
    // The time spent in the box is not the program's: pacing starts afresh.
    paced = false;
    if (shown != 0) {
      std::fprintf(stderr, "%s: cannot ask before closing: %s\n", programName.c_str(),
                   SDL_GetError());
      return -1;
    }
    // The box closed by its own window manager button counts as going back.
    return choice == kQuit ? kQuit : kBack;
  }

  void CheckSignals() {
    if (const int signal = pendingSignal) End(HostClosed{128 + signal, true});
  }

  [[noreturn]] void End(const HostClosed& closed) {
    closing = true;
    throw closed;
  }

  // --- pacing ---------------------------------------------------------------------

  void Pace(Machine& m, SteadyClock::time_point now) {
    if (options.speed == Speed::Max) return;
    if (!paced) {
      paced = true;
      wallStart = now;
      virtualStart = m.clock.Now();
      return;
    }
    const nanoseconds virtualElapsed{int64_t(m.clock.Now() - virtualStart)};
    const nanoseconds wallElapsed = now - wallStart;
    if (wallElapsed - virtualElapsed > kMaximumLag) {
      wallStart = now - virtualElapsed;
    } else if (virtualElapsed - wallElapsed >= kMinimumSleep) {
      std::this_thread::sleep_for(virtualElapsed - wallElapsed);
    }
  }

  // --- sound ----------------------------------------------------------------------

  void Beep() {
    if (!audioTried) {
      audioTried = true;
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        SDL_AudioSpec want{};
        want.freq = kBellRate;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 512;
        audio = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (audio) SDL_PauseAudioDevice(audio, 0);
      }
    }
    if (!audio || SDL_GetQueuedAudioSize(audio) > kBellQueueLimit) return;
    std::vector<int16_t> samples(kBellRate * kBellMilliseconds / 1000);
    const int halfPeriod = kBellRate / kBellHertz / 2;
    for (size_t i = 0; i < samples.size(); ++i)
      samples[i] = (int(i) / halfPeriod) % 2 ? kBellAmplitude : int16_t(-kBellAmplitude);
    SDL_QueueAudio(audio, samples.data(), uint32_t(samples.size() * sizeof(int16_t)));
  }
};

WindowHost::WindowHost(const std::string& programName, const HostOptions& options)
    : impl_(std::make_unique<Impl>()) {
  impl_->programName = programName;
  impl_->options = options;
}

WindowHost::~WindowHost() {
  std::fflush(stdout);
  if (impl_->audio) SDL_CloseAudioDevice(impl_->audio);
  if (impl_->texture) SDL_DestroyTexture(impl_->texture);
  if (impl_->renderer) SDL_DestroyRenderer(impl_->renderer);
  if (impl_->window) SDL_DestroyWindow(impl_->window);
  if (impl_->sdlStarted) SDL_Quit();
}

bool WindowHost::Open(std::string& error) {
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
    error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return false;
  }
  if (!driverChosen)
    SDL_SetHint(SDL_HINT_VIDEODRIVER, std::getenv("WAYLAND_DISPLAY") ? "wayland,x11" : "x11");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return false;
  }
  d.sdlStarted = true;
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (!driverChosen && (driver == "offscreen" || driver == "dummy" || driver == "evdev")) {
    error = "cannot open the display";
    return false;
  }
  const int scale = d.ChooseScale();
  Uint32 flags = SDL_WINDOW_RESIZABLE | (d.options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  d.window = SDL_CreateWindow(d.programName.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              kBaseWidth * scale, kBaseHeight * scale, flags);
  if (!d.window) {
    error = SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(d.window, kBaseWidth / 4, kBaseHeight / 4);
  d.renderer = SDL_CreateRenderer(d.window, -1, 0);
  if (!d.renderer) {
    error = SDL_GetError();
    return false;
  }
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  d.Layout();
  SDL_SetRenderDrawColor(d.renderer, 0, 0, 0, 255);
  SDL_RenderClear(d.renderer);
  SDL_RenderPresent(d.renderer);
  return true;
}

void WindowHost::Sync(Machine& machine) {
  Impl& d = *impl_;
  if (d.closing) return;
  d.CheckSignals();
  SteadyClock::time_point now = SteadyClock::now();
  if (!d.pending.empty() || now - d.lastPump >= kPumpInterval) {
    d.lastPump = now;
    d.Pump(machine);
  }
  d.MaybePresent(machine, now);
  d.Pace(machine, now);
}

void WindowHost::Bell(Machine&) {
  impl_->Beep();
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

namespace {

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
  HostOptions options;
  std::string error;
  if (!ParseHostOptions(args, options, error)) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", programName.c_str(),
                 error.c_str(), programName.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(HostOptionsHelp(programName).c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("%s %s\n", programName.c_str(), version.c_str());
    return 0;
  }
  WindowHost host(programName, options);
  if (!host.Open(error)) {
    if (error.empty()) error = "no video device";
    std::fprintf(stderr, "%s: no display available (%s)\n", programName.c_str(), error.c_str());
    return 1;
  }
  MachineSettings settings;
  settings.drives = options.drives;
  Machine machine(settings, &host);
  int status = 0;
  try {
    program(machine);
  } catch (const ProgramTerminated& end) {
    status = end.returnCode;
  } catch (const HostClosed& closed) {
    status = closed.status;
  }
  ReportRescue(programName, options, machine.exitGuard);
  std::fflush(stdout);
  return status;
}

}  // namespace pc
