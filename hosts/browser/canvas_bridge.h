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
  PointerMove,  // x, y: position on the canvas in CSS pixels
  PointerDown,  // ... and button: 0 left, 1 middle, 2 right
  PointerUp,
  KeyDown,  // key, code: the browser's names ("Enter", "a", "é"; "Numpad5"); modifiers
  Resized,  // x, y: the room the page has for the canvas, in CSS pixels
  Wheel,    // x, y: position on the canvas; button: steps (up, away from the user: more)
};

namespace modifier {
constexpr int kShift = 1, kCtrl = 2, kAlt = 4, kNumLock = 8;
}

struct BrowserEvent {
  EventKind kind = EventKind::None;
  int x = 0, y = 0;
  int button = 0;
  int modifiers = 0;
  bool repeat = false;
  std::string key, code;
};

// Puts the listeners on the canvas: pointer events with pointer capture while a button
// is held, keys while the canvas has the focus (their browser actions prevented).
void Attach();
// The oldest queued event; false when none is waiting.
bool TakeEvent(BrowserEvent& event);
// Whether an event is waiting, without taking it.
bool EventWaiting();

// Puts the rectangle (x, y, w, h) of an RGBA frame onto the canvas, whose drawing
// buffer takes the frame's size.
void Present(const uint32_t* pixels, int width, int height, int x, int y, int w, int h);
// The canvas's size on the page, in CSS pixels (the frame is scaled to it, pixelated).
void SetCanvasSize(int width, int height);

// Sleeps in the browser's event loop until an event arrives, at most `milliseconds`.
void WaitForEvent(int milliseconds);
// Gives the browser its event loop for what is pending, without a timer's delay.
void Yield();
// Nanoseconds of the browser's monotonic clock.
int64_t Now();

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
