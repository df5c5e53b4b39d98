#include "pc/hosts/canvas_host.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>

#include "pc/core/exits.h"
#include "pc/hosts/canvas_bridge.h"
#include "pc/hosts/canvas_keys.h"
#include "pc/hosts/canvas_storage.h"
#include "pc/hosts/pointer_image.h"
#include "pc/vga/screen_image.h"

namespace pc {

namespace {

// The pointer space of the programs: host positions map onto 640 x 480.
constexpr int kBaseWidth = 640;
constexpr int kBaseHeight = 480;

// Times in milliseconds of the browser's clock.
constexpr double kFrameInterval = 1000.0 / 60;
// Input is gathered at most this often unless an event is waiting.
constexpr double kPumpInterval = 1;
// Pacing sleeps once the virtual clock is this far ahead.
constexpr double kMinimumSleep = 4;
// A program this far behind the wall clock starts afresh instead of racing to catch up.
constexpr double kMaximumLag = 250;
// A busy program still gives the browser its event loop this often, so the page
// stays responsive and frames reach the screen.
constexpr double kYieldInterval = 16;
// A program that has only polled for this long, with no input and nothing new on the
// screen, is idle: it sleeps until the next browser event, at most kIdleWait at a
// time, so an idle page wakes a few times a second.
constexpr double kIdleAfter = 200;
constexpr int kIdleWait = 250;

// The bell, as the PC speaker gives it.
constexpr int kBellHertz = 800;
constexpr int kBellMilliseconds = 100;

// Where drive C: lives in the module's file system (stored in the browser).
constexpr const char* kDriveFolder = "/drive_c";

constexpr uint64_t ToNanoseconds(double milliseconds) {
  return uint64_t(milliseconds * 1e6);
}

uint16_t ButtonBit(int domButton) {
  switch (domButton) {
    case 0:
      return 1;  // left
    case 1:
      return 4;  // middle
    case 2:
      return 2;  // right
    default:
      return 0;
  }
}

}  // namespace

struct CanvasHost::Impl {
  std::string programName;
  ScreenImage frame;

  // What the canvas shows now.
  bool redraw = true;
  uint64_t shownChanges = 0;
  bool shownPointer = false;
  int shownX = -1, shownY = -1;
  double lastPresent = -1e9;
  double lastPump = -1e9;

  // Pacing: the wall time and virtual time of the same moment.
  bool paced = false;
  double wallStart = 0;
  uint64_t virtualStart = 0;
  double lastYield = 0;

  // Idle: the last moment something happened (input, a change on the screen).
  double lastActivity = 0;
  uint64_t seenChanges = 0;

  uint16_t buttons = 0;
  std::deque<canvas::BrowserEvent> pending;  // taken from the page, not yet applied
  int screenshots = 0;

  // A file on C: was closed: the drive is saved at the next poll, once the program has
  // finished what it does after the close (the picture writer renames its temporary).
  bool saveDue = false;
  // What the page was last told about unsaved work.
  bool unsavedShown = false;

  void TellUnsavedWork(bool unsaved) {
    if (unsaved == unsavedShown) return;
    unsavedShown = unsaved;
    canvas::SetUnsavedWork(unsaved);
  }

  void SaveIfDue() {
    if (!saveDue) return;
    saveDue = false;
    canvas::SaveStorage();
  }

  // --- frames ---------------------------------------------------------------------

  void MaybePresent(Machine& m, double now, bool force) {
    const bool pointer = m.mouse.PointerVisible();
    const bool pointerMoved = pointer && (m.mouse.X() != shownX || m.mouse.Y() != shownY);
    if (!redraw && m.vga.ChangeCount() == shownChanges && pointer == shownPointer && !pointerMoved)
      return;
    if (!force && now - lastPresent < kFrameInterval) return;
    shownChanges = m.vga.ChangeCount();
    shownPointer = pointer;
    shownX = m.mouse.X();
    shownY = m.mouse.Y();
    ComposeFrame(m.vga, frame);
    if (pointer) DrawPointer(m.vga, shownX, shownY, frame);
    canvas::Present(frame.pixels.data(), frame.width, frame.height, 0, frame.height);
    lastPresent = now;
    lastActivity = now;
    redraw = false;
  }

  // Ctrl+F5: the emulated screen without the pointer.
  void Screenshot(Machine& m) {
    char name[64];
    std::snprintf(name, sizeof name, "%s-%04d.png", programName.c_str(), ++screenshots);
    const ScreenImage shot = ComposeFrame(m.vga);
    canvas::DownloadPng(shot.pixels.data(), shot.width, shot.height, name);
  }

  // --- input ----------------------------------------------------------------------

  // Canvas positions (CSS pixels) to the 640 x 480 pointer space; the driver clamps to
  // its range, so positions outside the canvas during a captured drag are fine.
  static void MoveTo(Machine& m, const canvas::BrowserEvent& e) {
    m.mouse.HostMove(int(std::floor(e.x * kBaseWidth / std::max(e.width, 1.0))),
                     int(std::floor(e.y * kBaseHeight / std::max(e.height, 1.0))));
  }

  // Takes the page's events into `pending` and applies them in order, but stops before
  // the release of a button pressed in the same pass: a quick click must show as
  // pressed to at least one poll.
  void Pump(Machine& m, double now) {
    canvas::BrowserEvent e;
    while (canvas::TakeEvent(e)) pending.push_back(e);
    uint16_t pressedNow = 0;
    while (!pending.empty()) {
      const canvas::BrowserEvent& next = pending.front();
      const uint16_t bit = ButtonBit(next.button);
      if (next.kind == canvas::EventKind::PointerUp && (pressedNow & bit)) break;
      if (next.kind == canvas::EventKind::PointerDown) pressedNow |= bit;
      Handle(m, next);
      pending.pop_front();
      lastActivity = now;
    }
  }

  void Handle(Machine& m, const canvas::BrowserEvent& e) {
    switch (e.kind) {
      case canvas::EventKind::PointerMove:
        MoveTo(m, e);
        break;
      case canvas::EventKind::PointerDown:
      case canvas::EventKind::PointerUp: {
        MoveTo(m, e);
        const uint16_t bit = ButtonBit(e.button);
        buttons = e.kind == canvas::EventKind::PointerDown ? uint16_t(buttons | bit)
                                                           : uint16_t(buttons & ~bit);
        m.mouse.HostButtons(buttons);
        break;
      }
      case canvas::EventKind::KeyDown:
        if ((e.modifiers & canvas::modifier::kCtrl) && e.key == "F5") {
          if (!e.repeat) Screenshot(m);
          break;
        }
        for (Key key : canvas::KeysForBrowserKey(e.key, e.modifiers)) m.keyboard.Push(key);
        break;
      case canvas::EventKind::None:
        break;
    }
  }

  // --- pacing ---------------------------------------------------------------------

  void Pace(Machine& m, double now) {
    if (!paced) {
      paced = true;
      wallStart = now;
      virtualStart = m.clock.Now();
      lastYield = now;
      lastActivity = now;
      return;
    }
    const double virtualElapsed = double(m.clock.Now() - virtualStart) / 1e6;
    const double wallElapsed = now - wallStart;
    if (wallElapsed - virtualElapsed > kMaximumLag) {
      wallStart = now - virtualElapsed;
    } else if (virtualElapsed - wallElapsed >= kMinimumSleep) {
      if (now - lastActivity >= kIdleAfter) {
        canvas::WaitForEvent(kIdleWait);
        // The program sat polling all that time: its clock catches up with the wall's.
        m.clock.AdvanceTo(virtualStart + ToNanoseconds(canvas::Now() - wallStart));
      } else {
        canvas::Sleep(int(virtualElapsed - wallElapsed));
      }
      lastYield = canvas::Now();
      return;
    }
    if (now - lastYield >= kYieldInterval) {
      canvas::Sleep(0);
      lastYield = canvas::Now();
    }
  }
};

CanvasHost::CanvasHost(const std::string& programName) : impl_(std::make_unique<Impl>()) {
  impl_->programName = programName;
}

CanvasHost::~CanvasHost() = default;

void CanvasHost::Sync(Machine& machine) {
  Impl& d = *impl_;
  const double now = canvas::Now();
  if (canvas::EventWaiting() || !d.pending.empty() || now - d.lastPump >= kPumpInterval) {
    d.lastPump = now;
    d.Pump(machine, now);
  }
  if (machine.vga.ChangeCount() != d.seenChanges) {
    d.seenChanges = machine.vga.ChangeCount();
    d.lastActivity = now;
  }
  d.SaveIfDue();
  d.TellUnsavedWork(machine.exitGuard.unsavedWork && machine.exitGuard.unsavedWork());
  d.MaybePresent(machine, now, false);
  d.Pace(machine, now);
}

void CanvasHost::Bell(Machine&) {
  canvas::Tone(kBellHertz, kBellMilliseconds);
}

void CanvasHost::FileClosed(Machine&, char drive) {
  if (drive == 'C') impl_->saveDue = true;
}

void CanvasHost::Restart() {
  const std::string name = impl_->programName;
  const int screenshots = impl_->screenshots;
  const bool unsavedShown = impl_->unsavedShown;
  impl_ = std::make_unique<Impl>();
  impl_->programName = name;
  impl_->screenshots = screenshots;
  impl_->unsavedShown = unsavedShown;
}

void CanvasHost::ShowFinalScreen(Machine& machine) {
  impl_->SaveIfDue();
  impl_->TellUnsavedWork(false);
  impl_->redraw = true;
  impl_->MaybePresent(machine, canvas::Now(), true);
}

void CanvasHost::WaitForUser() {
  impl_->pending.clear();
  for (;;) {
    canvas::WaitForEvent(kIdleWait * 4);
    canvas::BrowserEvent e;
    while (canvas::TakeEvent(e)) {
      if (e.kind == canvas::EventKind::PointerDown || e.kind == canvas::EventKind::KeyDown) return;
    }
  }
}

void RunInCanvas(const std::string& programName, const std::function<void(Machine&)>& program) {
  canvas::Attach();
  canvas::MountStorage(kDriveFolder);
  CanvasHost host(programName);
  for (;;) {
    int code = 0;
    {
      MachineSettings settings;
      DriveMount drive;
      drive.letter = 'C';
      drive.folder = kDriveFolder;
      settings.drives.push_back(drive);
      Machine machine(settings, &host);
      host.Restart();
      canvas::ProgramStarted();
      try {
        program(machine);
      } catch (const ProgramTerminated& end) {
        code = end.returnCode;
      }
      host.ShowFinalScreen(machine);
    }
    canvas::ProgramEnded(code);
    host.WaitForUser();
  }
}

}  // namespace pc
