#include "hosts/browser/canvas_host.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "hosts/browser/canvas_bridge.h"
#include "hosts/browser/canvas_keys.h"
#include "hosts/browser/canvas_storage.h"
#include "hosts/realtime/host_events.h"
#include "hosts/realtime/host_pacing.h"
#include "hosts/realtime/shown_frame.h"
#include "hosts/realtime/view_layout.h"
#include "pc/core/exits.h"
#include "pc/vga/screen_image.h"

namespace pc {

namespace {

using namespace pacing;

// A busy program still gives the browser its event loop this often, so the page stays
// responsive and frames reach the screen.
constexpr int64_t kYieldInterval = 16 * kMillisecond;

// The bell, as the PC speaker gives it.
constexpr int kBellHertz = 800;
constexpr int kBellMilliseconds = 100;

// Where drive C: lives in the module's file system (stored in the browser).
constexpr const char* kDriveFolder = "/drive_c";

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

int Milliseconds(int64_t nanoseconds) {
  return int(nanoseconds / kMillisecond);
}

}  // namespace

struct CanvasHost::Impl {
  std::string programName;

  ShownFrame screen;
  bool frameOwed = false;
  // The canvas on the page: its size in CSS pixels and where the picture lies in it.
  int canvasWidth = kPictureWidth, canvasHeight = kPictureHeight;
  ViewLayout layout = LayoutView(kPictureWidth, kPictureHeight, ScalerChoice::Integer);

  HostEventQueue queue;
  uint16_t buttons = 0;
  int64_t lastPump = 0;
  int64_t lastYield = 0;
  int screenshots = 0;

  FrameSchedule schedule{kFrameInterval};
  WallPace pace{kMaximumLag};
  IdleWatch idle{kIdleAfter};

  // A file on C: was closed: the drive is saved at the next poll, once the program has
  // finished what it does right after the close (the picture writer swaps its files).
  bool saveDue = false;
  // What the page was last told about unsaved work.
  bool unsavedShown = false;

  // --- frames ---------------------------------------------------------------------

  void MaybePresent(Machine& m, int64_t now, bool force) {
    if (screen.Changed(m)) frameOwed = true;
    if (!frameOwed || (!force && !schedule.Due(now))) return;
    const std::vector<Rect>& damage = screen.Update(m, PixelLayout{}, false);
    const ScreenImage& shown = screen.Shown();
    for (const Rect& r : damage) {
      if (!r.Empty())
        canvas::Present(shown.pixels.data(), shown.width, shown.height, r.x, r.y, r.w, r.h);
    }
    schedule.Shown(now);
    frameOwed = false;
    idle.Activity(m.clock.Now());
  }

  // Ctrl+F5: the emulated screen without the pointer.
  void Screenshot(Machine& m) {
    char name[64];
    std::snprintf(name, sizeof name, "%s-%04d.png", programName.c_str(), ++screenshots);
    const ScreenImage shot = ComposeFrame(m.vga);
    canvas::DownloadPng(shot.pixels.data(), shot.width, shot.height, name);
  }

  // The page's room for the canvas: the largest whole multiple of 640 x 480 that fits
  // (or the largest 4:3 area when not even one does) becomes the canvas's size.
  void Resize(int roomWidth, int roomHeight) {
    const Rect picture = LayoutView(roomWidth, roomHeight, ScalerChoice::Integer).picture;
    canvasWidth = picture.w;
    canvasHeight = picture.h;
    layout = LayoutView(canvasWidth, canvasHeight, ScalerChoice::Integer);
    canvas::SetCanvasSize(canvasWidth, canvasHeight,
                          canvasWidth % kPictureWidth == 0 && canvasHeight % kPictureHeight == 0);
  }

  // --- input ----------------------------------------------------------------------

  // One browser event into the queue; the canvas's size is the host's at once.
  void Translate(const canvas::BrowserEvent& e) {
    HostEvent event;
    event.x = e.x;
    event.y = e.y;
    switch (e.kind) {
      case canvas::EventKind::PointerMove:
        event.type = HostEvent::Type::Motion;
        break;
      case canvas::EventKind::PointerDown:
      case canvas::EventKind::PointerUp:
        event.type = e.kind == canvas::EventKind::PointerDown ? HostEvent::Type::ButtonDown
                                                              : HostEvent::Type::ButtonUp;
        event.button = ButtonBit(e.button);
        if (!event.button) return;
        break;
      case canvas::EventKind::KeyDown:
        if ((e.modifiers & canvas::modifier::kCtrl) && e.key == "F5") {
          if (e.repeat) return;
          event.type = HostEvent::Type::Screenshot;
          break;
        }
        for (Key key : canvas::KeysForBrowserKey(e.key, e.code, e.modifiers)) {
          event.type = HostEvent::Type::Key;
          event.key = key;
          queue.Push(event);
        }
        return;
      case canvas::EventKind::Resized:
        Resize(e.x, e.y);
        return;
      case canvas::EventKind::None:
        return;
    }
    queue.Push(event);
  }

  void TakeEvents() {
    canvas::BrowserEvent e;
    while (canvas::TakeEvent(e)) Translate(e);
  }

  void Pump(Machine& m, int64_t now) {
    lastPump = now;
    TakeEvents();
    if (queue.Empty()) return;
    HostEventHandlers handlers;  // the page has its own full screen and close
    handlers.toPointer = [&](int x, int y) {
      return WindowToPointer(layout, canvasWidth, canvasHeight, x, y);
    };
    handlers.screenshot = [&] { Screenshot(m); };
    queue.Deliver([&](const HostEvent& event) {
      idle.Activity(m.clock.Now());
      ApplyHostEvent(m, event, buttons, handlers);
    });
  }

  // --- storage and leaving ----------------------------------------------------------

  void SaveIfDue() {
    if (!saveDue) return;
    saveDue = false;
    canvas::SaveStorage();
  }

  void TellUnsavedWork(bool unsaved) {
    if (unsaved == unsavedShown) return;
    unsavedShown = unsaved;
    canvas::SetUnsavedWork(unsaved);
  }

  // --- pacing ---------------------------------------------------------------------

  // Sleeps in the browser until `until` (wall time): input ends the wait at once.
  void WaitUntil(int64_t until) {
    const int64_t wait = until - canvas::Now();
    if (wait >= kMillisecond) {
      canvas::WaitForEvent(Milliseconds(wait));
      lastYield = canvas::Now();
      if (canvas::EventWaiting()) lastPump = 0;  // gather it at once
    }
  }

  void Pace(Machine& m) {
    const int64_t now = canvas::Now();
    const int64_t ahead = pace.Ahead(m.clock.Now(), now);
    const bool inputWaiting = !queue.Empty() || canvas::EventWaiting();
    if (ahead >= kMinimumSleep && !inputWaiting) {
      // Never past the frame that is owed.
      WaitUntil(frameOwed ? std::min(now + ahead, schedule.Next()) : now + ahead);
    } else if (now - lastYield >= kYieldInterval) {
      canvas::Yield();
      lastYield = canvas::Now();
    }
    if (idle.Idle(m.clock.Now()) && !frameOwed && queue.Empty() && !canvas::EventWaiting())
      BlockWhileIdle(m);
  }

  // The program only polls: sleep until a browser event, at most until the clock's next
  // moment the program can watch, then move the virtual clock on by the time that
  // passed, as polling would have.
  void BlockWhileIdle(Machine& m) {
    const uint64_t virtualBefore = m.clock.Now();
    const int64_t budget = IdleBlockBudget(virtualBefore, m.clock.NextWake(), kIdleBlock);
    if (budget < kMillisecond) return;
    const int64_t before = canvas::Now();
    canvas::WaitForEvent(Milliseconds(budget));
    const int64_t after = canvas::Now();
    lastYield = after;
    if (pace.Anchored()) {
      m.clock.AdvanceTo(pace.VirtualAt(after));
    } else {
      m.clock.AdvanceTo(virtualBefore + uint64_t(after - before));
    }
    lastPump = 0;  // gather what woke us at once
  }
};

CanvasHost::CanvasHost(const std::string& programName) : impl_(std::make_unique<Impl>()) {
  impl_->programName = programName;
}

CanvasHost::~CanvasHost() = default;

void CanvasHost::Sync(Machine& machine) {
  Impl& d = *impl_;
  const int64_t now = canvas::Now();
  if (!d.queue.Empty() || canvas::EventWaiting() || now - d.lastPump >= kPumpInterval)
    d.Pump(machine, now);
  d.SaveIfDue();
  d.TellUnsavedWork(machine.exitGuard.unsavedWork && machine.exitGuard.unsavedWork());
  d.MaybePresent(machine, now, false);
  d.Pace(machine);
}

void CanvasHost::Bell(Machine&) {
  canvas::Tone(kBellHertz, kBellMilliseconds);
}

void CanvasHost::FileClosed(Machine&, char drive) {
  if (drive == 'C') impl_->saveDue = true;
}

void CanvasHost::Restart() {
  Impl& d = *impl_;
  d.screen = ShownFrame{};
  d.frameOwed = false;
  d.queue = HostEventQueue{};
  d.buttons = 0;
  d.schedule = FrameSchedule{kFrameInterval};
  d.pace = WallPace{kMaximumLag};
  d.idle = IdleWatch{kIdleAfter};
  d.saveDue = false;
}

void CanvasHost::ShowFinalScreen(Machine& machine) {
  impl_->SaveIfDue();
  impl_->TellUnsavedWork(false);
  impl_->MaybePresent(machine, canvas::Now(), true);
}

void CanvasHost::WaitForUser() {
  Impl& d = *impl_;
  d.queue = HostEventQueue{};
  for (;;) {
    canvas::WaitForEvent(int(4 * kIdleBlock / kMillisecond));
    canvas::BrowserEvent e;
    while (canvas::TakeEvent(e)) {
      if (e.kind == canvas::EventKind::Resized) d.Resize(e.x, e.y);
      if (e.kind == canvas::EventKind::PointerDown || e.kind == canvas::EventKind::KeyDown) return;
    }
  }
}

void RunInCanvas(const std::string& programName, const std::function<void(Machine&)>& program) {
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
