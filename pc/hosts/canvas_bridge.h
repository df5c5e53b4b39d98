#pragma once
// The browser side of the canvas host: the page's <canvas> (Module.canvas) and the
// script that listens on it. Browser events are queued in JavaScript as they come and
// taken one by one at the program's input polls, so the program never runs inside an
// event handler. Everything here exists only in the browser build.
#include <cstdint>
#include <string>

namespace pc::canvas {

enum class EventKind : uint8_t {
  None,
  PointerMove,  // x, y: position on the canvas in CSS pixels; width, height: its size
  PointerDown,  // ... and button: 0 left, 1 middle, 2 right
  PointerUp,
  KeyDown,  // key: the browser's key name ("Enter", "F5", "a", "é"); modifiers, repeat
};

namespace modifier {
constexpr int kShift = 1, kCtrl = 2, kAlt = 4, kMeta = 8;
}

struct BrowserEvent {
  EventKind kind = EventKind::None;
  double x = 0, y = 0, width = 1, height = 1;
  int button = 0;
  int modifiers = 0;
  bool repeat = false;
  std::string key;
};

// Puts the listeners on the canvas: pointer events with pointer capture while a button
// is held, keys while the canvas has the focus (their browser actions prevented).
void Attach();
// The oldest queued event; false when none is waiting.
bool TakeEvent(BrowserEvent& event);
// Whether an event is waiting, without taking it.
bool EventWaiting();

// Shows rows [firstRow, firstRow + rows) of an RGBA frame; the canvas takes the frame's
// size (the page scales it by CSS).
void Present(const uint32_t* pixels, int width, int height, int firstRow, int rows);

// Gives the browser its event loop for `milliseconds` (0: only what is pending).
void Sleep(int milliseconds);
// Sleeps until an event arrives, at most `milliseconds`.
void WaitForEvent(int milliseconds);
// Milliseconds of the browser's monotonic clock.
double Now();

// A square-wave tone through Web Audio (silent until the page was first touched).
void Tone(int hertz, int milliseconds);
// Offers an RGBA picture to the user as a PNG download named `fileName`.
void DownloadPng(const uint32_t* pixels, int width, int height, const std::string& fileName);

// Tells the page whether leaving it now would lose the program's work, so that it asks
// before it goes.
void SetUnsavedWork(bool unsaved);

// Tells the page that the program ended with `code` / started again.
void ProgramEnded(int code);
void ProgramStarted();

}  // namespace pc::canvas
