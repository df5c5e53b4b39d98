#include "hosts/browser/canvas_bridge.h"

#include <emscripten.h>

namespace pc::canvas {

namespace {

// The queue lives on the module. Moves are merged while they wait (only the last
// position matters between two polls), presses and releases never.
// clang-format off
EM_JS(void, pv_attach, (), {
  var canvas = Module["canvas"];
  var queue = Module.pvQueue = [];
  function wake() { if (Module.pvWake) Module.pvWake(); }
  function push(event) {
    var last = queue[queue.length - 1];
    if (event.kind == 1 && last && last.kind == 1) queue[queue.length - 1] = event;
    else queue.push(event);
    wake();
  }
  function pointer(kind, e, button) {
    var box = canvas.getBoundingClientRect();
    push({kind: kind, x: Math.floor(e.clientX - box.left), y: Math.floor(e.clientY - box.top),
          button: button});
  }
  var held = 0;  // DOM button bits of the presses the canvas has seen
  canvas.addEventListener("pointerdown", function(e) {
    if (e.button < 0 || e.button > 2) return;
    canvas.focus();
    canvas.setPointerCapture(e.pointerId);  // a drag that leaves the canvas stays ours
    held |= 1 << e.button;
    pointer(2, e, e.button);
    e.preventDefault();
  });
  canvas.addEventListener("pointermove", function(e) { pointer(1, e, 0); });
  canvas.addEventListener("pointerup", function(e) {
    if (!(held & (1 << e.button))) return;
    held &= ~(1 << e.button);
    pointer(3, e, e.button);
  });
  // The browser took the pointer away (a touch turned into a scroll, a system dialog):
  // every held button is released where the pointer was.
  canvas.addEventListener("pointercancel", function(e) {
    for (var b = 0; b < 3; b++) {
      if (held & (1 << b)) pointer(3, e, b);
    }
    held = 0;
  });
  canvas.addEventListener("contextmenu", function(e) { e.preventDefault(); });
  // The wheel over the picture zooms the host's magnifier; elsewhere the page scrolls as
  // ever. Lines or pixels, one step a turn.
  canvas.addEventListener("wheel", function(e) {
    e.preventDefault();
    if (e.deltaY == 0) return;
    var box = canvas.getBoundingClientRect();
    push({kind: 6, x: Math.floor(e.clientX - box.left), y: Math.floor(e.clientY - box.top),
          button: e.deltaY < 0 ? 1 : -1});
  }, {passive: false});
  canvas.addEventListener("keydown", function(e) {
    // The browser keeps its own keys: developer tools, full screen, reload.
    if (e.metaKey || e.key == "F11" || e.key == "F12" || (e.ctrlKey && e.shiftKey) ||
        (e.ctrlKey && (e.key == "r" || e.key == "R"))) {
      return;
    }
    e.preventDefault();
    push({kind: 4, key: e.key, code: e.code, repeat: e.repeat,
          modifiers: (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) |
                     (e.getModifierState("NumLock") ? 8 : 0)});
  });
  // The room for the canvas, from the page (its default: the canvas's own size).
  function resized() {
    var room = Module.canvasRoom ? Module.canvasRoom() : [canvas.clientWidth, canvas.clientHeight];
    push({kind: 5, x: Math.floor(room[0]), y: Math.floor(room[1])});
  }
  window.addEventListener("resize", resized);
  resized();
});

EM_JS(int, pv_take_event, (int* numbers, char* key, char* code, int textSize), {
  var queue = Module.pvQueue;
  if (!queue || queue.length == 0) return 0;
  var e = queue.shift();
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

EM_JS(int, pv_event_waiting, (), {
  return Module.pvQueue && Module.pvQueue.length > 0 ? 1 : 0;
});

EM_JS(void, pv_present, (const void* pixels, int width, int height, int x, int y, int w, int h), {
  var canvas = Module["canvas"];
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
  if (Module.onFrame) Module.onFrame();
});

EM_JS(void, pv_set_canvas_size, (int width, int height), {
  var canvas = Module["canvas"];
  canvas.style.width = width + "px";
  canvas.style.height = height + "px";
});

EM_ASYNC_JS(void, pv_wait_for_event, (int milliseconds), {
  if (Module.pvQueue && Module.pvQueue.length > 0) return;
  await new Promise(function(resolve) {
    var timer = setTimeout(done, milliseconds);
    function done() {
      clearTimeout(timer);
      Module.pvWake = null;
      resolve();
    }
    Module.pvWake = done;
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

EM_JS(void, pv_set_unsaved_work, (int unsaved), {
  Module.unsavedWork = unsaved != 0;
});

EM_JS(void, pv_program_ended, (int code), {
  if (Module.onProgramEnded) Module.onProgramEnded(code);
});

EM_JS(void, pv_program_started, (), {
  if (Module.onProgramStarted) Module.onProgramStarted();
});
// clang-format on

}  // namespace

void Attach() {
  pv_attach();
}

bool TakeEvent(BrowserEvent& event) {
  int numbers[5];
  char key[64], code[64];
  const int kind = pv_take_event(numbers, key, code, int(sizeof key));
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
  return pv_event_waiting() != 0;
}

void Present(const uint32_t* pixels, int width, int height, int x, int y, int w, int h) {
  pv_present(pixels, width, height, x, y, w, h);
}

void SetCanvasSize(int width, int height) {
  pv_set_canvas_size(width, height);
}

void WaitForEvent(int milliseconds) {
  pv_wait_for_event(milliseconds);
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
  pv_set_unsaved_work(unsaved ? 1 : 0);
}

void ProgramEnded(int code) {
  pv_program_ended(code);
}

void ProgramStarted() {
  pv_program_started();
}

}  // namespace pc::canvas
