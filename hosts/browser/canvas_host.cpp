#include "hosts/browser/canvas_host.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "hosts/browser/canvas_bridge.h"
#include "hosts/browser/canvas_keys.h"
#include "hosts/browser/canvas_storage.h"
#include "hosts/realtime/realtime_core.h"
#include "hosts/realtime/view_layout.h"
#include "hosts/realtime/view_output.h"
#include "pc/core/exits.h"

namespace pc {

namespace {

using namespace pacing;

// A busy program still gives the browser its event loop this often, so the page stays
// responsive and frames reach the screen.
constexpr int64_t kYieldInterval = 16 * kMillisecond;

// The bell, as the PC speaker gives it.
constexpr int kBellHertz = 800;
constexpr int kBellMilliseconds = 100;

// The frame's alpha bits, in the canvas's RGBA order.
constexpr uint32_t kOpaque = 0xFF000000u;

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

}  // namespace

struct CanvasHost::Impl final : RealtimePlatform {
  explicit Impl(const std::string& name)
      : programName(name), core(*this, RealtimeSettings{true, kYieldInterval}) {
    // The zoomed view goes into a 640 x 480 picture of its own, one pixel to a unit.
    zoomed.SetLayout(LayoutView(kPictureWidth, kPictureHeight, ScalerChoice::Integer));
  }

  std::string programName;
  // The canvas on the page: its size in CSS pixels and where the picture lies in it.
  int canvasWidth = kPictureWidth, canvasHeight = kPictureHeight;
  ViewLayout layout = LayoutView(kPictureWidth, kPictureHeight, ScalerChoice::Integer);
  int screenshots = 0;
  RealtimeCore core;
  ViewOutput zoomed;
  std::vector<uint32_t> zoomedPixels;
  bool viewChanged = false;

  // A file on C: was closed: the drive is saved at the next poll, once the program has
  // finished what it does right after the close (the picture writer swaps its files).
  bool saveDue = false;
  // What the page was last told about unsaved work.
  bool unsavedShown = false;

  // --- the platform for the real-time core ------------------------------------------

  int64_t Now() override { return canvas::Now(); }

  void Poll(HostEventQueue& queue) override {
    canvas::BrowserEvent e;
    while (canvas::TakeEvent(e)) Translate(e, queue);
  }

  // Sleeps in the browser: events end the sleep. Browser events arrive only while the
  // program sleeps or yields, so they are taken at once.
  bool Wait(int64_t nanoseconds, HostEventQueue& queue) override {
    if (nanoseconds < kMillisecond) return false;
    canvas::WaitForEvent(int(nanoseconds / kMillisecond));
    const bool came = canvas::EventWaiting();
    Poll(queue);
    return came;
  }

  void Yield(HostEventQueue& queue) override {
    canvas::Yield();
    Poll(queue);
  }

  // The magnifier's view: drawn into a 640 x 480 picture of its own (the canvas scales
  // it as ever), one canvas pixel to a unit of the view, the overview and the arrow on it.
  void ShowView(const Magnifier& view) override {
    zoomed.SetView(view.View(), view.VisibleScreen());
    viewChanged = true;
  }
  bool NeedsWholeFrame() override { return viewChanged; }

  void Present(const ShownFrame& screen, const std::vector<Rect>& changed) override {
    const bool whole = viewChanged;
    viewChanged = false;
    if (zoomed.View().level > 1) {
      zoomedPixels.resize(size_t(kPictureWidth) * kPictureHeight);
      for (const Rect& r : zoomed.Draw(ShownPictureOf(screen), changed, zoomedPixels.data(),
                                       kPictureWidth, kOpaque, whole))
        canvas::Present(zoomedPixels.data(), kPictureWidth, kPictureHeight, r.x, r.y, r.w, r.h);
      return;
    }
    const ScreenImage& shown = screen.Shown();
    if (whole) {
      canvas::Present(shown.pixels.data(), shown.width, shown.height, 0, 0, shown.width,
                      shown.height);
      return;
    }
    for (const Rect& r : changed) {
      if (!r.Empty())
        canvas::Present(shown.pixels.data(), shown.width, shown.height, r.x, r.y, r.w, r.h);
    }
  }

  PointerPosition ToPointer(int x, int y) override {
    return WindowToPointer(layout, canvasWidth, canvasHeight, x, y);
  }

  // Ctrl+F5: the emulated screen without the pointer.
  void SaveScreenshot(const ScreenImage& screen) override {
    char name[64];
    std::snprintf(name, sizeof name, "%s-%04d.png", programName.c_str(), ++screenshots);
    canvas::DownloadPng(screen.pixels.data(), screen.width, screen.height, name);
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
  void Translate(const canvas::BrowserEvent& e, HostEventQueue& queue) {
    HostEvent event;
    event.x = e.x;
    event.y = e.y;
    switch (e.kind) {
      case canvas::EventKind::PointerMove:
        event.type = HostEvent::Type::Motion;
        zoomed.NotePointer(e.x * kPictureWidth / std::max(canvasWidth, 1),
                           e.y * kPictureHeight / std::max(canvasHeight, 1));
        if (zoomed.NeedsWhole()) viewChanged = true;
        break;
      case canvas::EventKind::Wheel:
        event.type = HostEvent::Type::Wheel;
        event.steps = e.button;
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
        if (const std::optional<int> steps = canvas::ZoomKeySteps(e.key, e.modifiers)) {
          event.type = HostEvent::Type::ZoomKey;
          event.steps = *steps;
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
};

CanvasHost::CanvasHost(const std::string& programName)
    : impl_(std::make_unique<Impl>(programName)) {}

CanvasHost::~CanvasHost() = default;

void CanvasHost::Sync() {
  Impl& d = *impl_;
  d.SaveIfDue();
  const ExitGuard& guard = d.core.Ports().exitGuard;
  d.TellUnsavedWork(guard.unsavedWork && guard.unsavedWork());
  d.core.Sync();
}

void CanvasHost::Bell() {
  canvas::Tone(kBellHertz, kBellMilliseconds);
}

void CanvasHost::FileClosed(char drive) {
  if (drive == 'C') impl_->saveDue = true;
}

void CanvasHost::Attach(const HostPorts& ports) {
  impl_->core.Attach(ports);
  impl_->saveDue = false;
}

void CanvasHost::ShowFinalScreen() {
  impl_->SaveIfDue();
  impl_->TellUnsavedWork(false);
  impl_->core.PresentNow();
}

void CanvasHost::WaitForUser() {
  Impl& d = *impl_;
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
      host.Attach(machine.Ports());
      canvas::ProgramStarted();
      try {
        program(machine);
      } catch (const ProgramTerminated& end) {
        code = end.returnCode;
      }
      host.ShowFinalScreen();
    }
    canvas::ProgramEnded(code);
    host.WaitForUser();
  }
}

}  // namespace pc
