#include "hosts/browser/canvas_bridge.h"

#include <emscripten.h>

namespace pc::canvas {

namespace {

// The page listens on the canvas and queues the events (web/canvas_input.js); the
// program takes them here, one at a time, at its polls. Every shared name comes in as an
// argument from canvas_protocol.h.
// clang-format off
EM_JS(int, pv_take_event, (const char* events, int* numbers, char* key, char* code, int textSize), {
  var queue = Module[UTF8ToString(events)];
  var e = queue && queue.take();
  if (!e) return 0;
  var base = numbers >> 2;
  HEAP32[base] = e.x || 0;
  HEAP32[base + 1] = e.y || 0;
  HEAP32[base + 2] = e.button || 0;
  HEAP32[base + 3] = e.modifiers || 0;
  HEAP32[base + 4] = e.repeat ? 1 : 0;
  stringToUTF8(e.key || "", key, textSize);
  stringToUTF8(e.code || "", code, textSize);
  return e.kind;
});

EM_JS(int, pv_event_waiting, (const char* events), {
  var queue = Module[UTF8ToString(events)];
  return queue && queue.size > 0 ? 1 : 0;
});

EM_JS(void, pv_present, (const char* canvasName, const char* frameName, const void* pixels, int width, int height, int x, int y, int w, int h), {
  var canvas = Module[UTF8ToString(canvasName)];
  if (canvas.width != width || canvas.height != height) {
    canvas.width = width;
    canvas.height = height;
    Module.pvImage = null;
  }
  var context = Module.pvContext || (Module.pvContext = canvas.getContext("2d"));
  var image = Module.pvImage || (Module.pvImage = context.createImageData(width, height));
  // The rows the rectangle spans, whole: one copy, and only the rectangle is drawn.
  var start = y * width * 4;
  image.data.set(HEAPU8.subarray(pixels + start, pixels + start + h * width * 4), start);
  context.putImageData(image, 0, 0, x, y, w, h);
  var onFrame = Module[UTF8ToString(frameName)];
  if (onFrame) onFrame();
});

// A size that is no whole multiple of the frame is scaled smoothly, so that no pixel row
// is dropped or doubled; whole multiples stay crisp.
EM_JS(void, pv_set_canvas_size, (const char* canvasName, int width, int height, int whole), {
  var canvas = Module[UTF8ToString(canvasName)];
  canvas.style.width = width + "px";
  canvas.style.height = height + "px";
  canvas.style.imageRendering = whole ? "" : "auto";
});

EM_ASYNC_JS(void, pv_wait_for_event, (const char* events, int milliseconds), {
  var queue = Module[UTF8ToString(events)];
  if (!queue || queue.size > 0) return;
  await new Promise(function(resolve) {
    var timer = setTimeout(done, milliseconds);
    function done() {
      clearTimeout(timer);
      queue.onPush = null;
      resolve();
    }
    queue.onPush = done;
  });
});

// A message to ourselves comes back as soon as the browser has run what is pending,
// without the few milliseconds a chain of timers is held back by.
EM_ASYNC_JS(void, pv_yield, (), {
  var channel = Module.pvChannel || (Module.pvChannel = new MessageChannel());
  await new Promise(function(resolve) {
    channel.port1.onmessage = function() { resolve(); };
    channel.port2.postMessage(0);
  });
});

EM_JS(void, pv_tone, (int hertz, int milliseconds), {
  var Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return;
  try {
    var audio = Module.pvAudio || (Module.pvAudio = new Context());
    if (audio.state == "suspended") audio.resume();
    var oscillator = audio.createOscillator();
    var gain = audio.createGain();
    oscillator.type = "square";
    oscillator.frequency.value = hertz;
    gain.gain.value = 0.12;
    oscillator.connect(gain);
    gain.connect(audio.destination);
    var t = audio.currentTime;
    oscillator.start(t);
    oscillator.stop(t + milliseconds / 1000);
    // A running audio context keeps a thread busy: let it rest between bells.
    clearTimeout(Module.pvAudioRest);
    Module.pvAudioRest = setTimeout(function() { audio.suspend(); }, milliseconds + 500);
  } catch (error) {
  }
});

EM_JS(void, pv_download_png, (const void* pixels, int width, int height, const char* name), {
  var fileName = UTF8ToString(name);
  var canvas = document.createElement("canvas");
  canvas.width = width;
  canvas.height = height;
  var context = canvas.getContext("2d");
  var image = context.createImageData(width, height);
  image.data.set(HEAPU8.subarray(pixels, pixels + width * height * 4));
  context.putImageData(image, 0, 0);
  canvas.toBlob(function(blob) {
    var link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = fileName;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(link.href); }, 60000);
  }, "image/png");
});

// Calls the page's function `property` with one number, when the page has one.
EM_JS(void, pv_tell_page, (const char* property, int value), {
  var hook = Module[UTF8ToString(property)];
  if (hook) hook(value);
});
// clang-format on

}  // namespace

bool TakeEvent(BrowserEvent& event) {
  int numbers[5];
  char key[64], code[64];
  const int kind =
      pv_take_event(PropertyName(Property::Events), numbers, key, code, int(sizeof key));
  if (kind == 0) return false;
  event.kind = EventKind(kind);
  event.x = numbers[0];
  event.y = numbers[1];
  event.button = numbers[2];
  event.modifiers = numbers[3];
  event.repeat = numbers[4] != 0;
  event.key = key;
  event.code = code;
  return true;
}

bool EventWaiting() {
  return pv_event_waiting(PropertyName(Property::Events)) != 0;
}

void Present(const uint32_t* pixels, int width, int height, int x, int y, int w, int h) {
  pv_present(PropertyName(Property::Canvas), PropertyName(Property::OnFrame), pixels, width, height,
             x, y, w, h);
}

void SetCanvasSize(int width, int height, bool wholeMultiple) {
  pv_set_canvas_size(PropertyName(Property::Canvas), width, height, wholeMultiple ? 1 : 0);
}

void WaitForEvent(int milliseconds) {
  pv_wait_for_event(PropertyName(Property::Events), milliseconds);
}

void Yield() {
  pv_yield();
}

int64_t Now() {
  return int64_t(emscripten_get_now() * 1e6);
}

void Tone(int hertz, int milliseconds) {
  pv_tone(hertz, milliseconds);
}

void DownloadPng(const uint32_t* pixels, int width, int height, const std::string& fileName) {
  pv_download_png(pixels, width, height, fileName.c_str());
}

void SetUnsavedWork(bool unsaved) {
  pv_tell_page(PropertyName(Property::OnUnsavedWork), unsaved ? 1 : 0);
}

void ProgramEnded(int code) {
  pv_tell_page(PropertyName(Property::OnProgramEnded), code);
}

void ProgramStarted() {
  pv_tell_page(PropertyName(Property::OnProgramStarted), 0);
}

}  // namespace pc::canvas
