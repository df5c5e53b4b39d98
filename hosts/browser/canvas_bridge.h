#pragma once
// The browser side of the canvas host: the page's <canvas> and its event queue, the calls
// the program makes to the page (names and numbers from canvas_protocol.h). The page
// queues browser events as they come; they are taken one by one at the program's input
// polls, so the program never runs inside an event handler. Only in the browser build.
#include <cstdint>
#include <string>

#include "hosts/browser/canvas_protocol.h"

namespace pc::canvas {

struct BrowserEvent {
  EventKind kind = EventKind::None;
  int x = 0, y = 0;
  int button = 0;
  int modifiers = 0;
  bool repeat = false;
  std::string key, code;
};

// The oldest queued event; false when none is waiting.
bool TakeEvent(BrowserEvent& event);
// Whether an event is waiting, without taking it.
bool EventWaiting();

// Puts the rectangle (x, y, w, h) of an RGBA frame onto the canvas, whose drawing
// buffer takes the frame's size.
void Present(const uint32_t* pixels, int width, int height, int x, int y, int w, int h);
// The canvas's size on the page, in CSS pixels: the frame is scaled to it, pixelated at a
// whole multiple, smoothly otherwise.
void SetCanvasSize(int width, int height, bool wholeMultiple);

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
