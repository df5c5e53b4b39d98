/*
 * Each function here is inline JavaScript run through Emscripten. pv_attach puts listeners on
 * Module.canvas that push plain objects onto Module.pvQueue, and pv_take_event shifts them off one
 * at a time into seven doubles and a UTF-8 key buffer, which TakeEvent copies into a BrowserEvent.
 * Kinds travel as numbers matching EventKind: 1 move, 2 down, 3 up, 4 key. WaitForEvent and push
 * share Module.pvWake, so a queued event ends a wait early. Frames, the tone, PNG downloads and
 * page notices only go out to the page. Before Attach runs there is no queue, and TakeEvent
 * returns false.
 */
#include "pc/hosts/canvas_bridge.h"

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
    // A move that follows a queued move replaces it, so three moves between two polls leave only
    // the last position.
    var last = queue[queue.length - 1];
    if (event.kind == 1 && last && last.kind == 1) queue[queue.length - 1] = event;
    else queue.push(event);
    // Ends a WaitForEvent in progress at once rather than at its timeout.
    wake();
  }
  function pointer(kind, e) {
    // The box is read at each event, so positions are relative to the canvas as it is sized now;
    // width and height let the host scale them to its 640 x 480 pointer space.
    var box = canvas.getBoundingClientRect();
    push({kind: kind, x: e.clientX - box.left, y: e.clientY - box.top,
          width: box.width, height: box.height, button: e.button});
  }
  var held = 0;  // DOM button bits of the presses the canvas has seen
  canvas.addEventListener("pointerdown", function(e) {
    // Only DOM buttons 0 to 2 (left, middle, right) are taken; any other button is ignored
    // entirely.
    if (e.button < 0 || e.button > 2) return;
    canvas.focus();
    canvas.setPointerCapture(e.pointerId);  // a drag that leaves the canvas stays ours
    // A release is queued only for a press recorded here, so a button pressed outside the canvas
    // and released over it gives nothing.
    held |= 1 << e.button;
    pointer(2, e);
    e.preventDefault();
  });
  canvas.addEventListener("pointermove", function(e) { pointer(1, e); });
  canvas.addEventListener("pointerup", function(e) {
    if (!(held & (1 << e.button))) return;
    held &= ~(1 << e.button);
    pointer(3, e);
  });
  // The browser took the pointer away (a touch turned into a scroll, a system dialog):
  // every held button is released where the pointer was.
  canvas.addEventListener("pointercancel", function(e) {
    // One release (kind 3) is made for each held button at the cancel position, so the program
    // never keeps a button down.
    for (var b = 0; b < 3; b++) {
      if (held & (1 << b)) pointer(3, {clientX: e.clientX, clientY: e.clientY, button: b});
    }
    held = 0;
  });
  canvas.addEventListener("contextmenu", function(e) { e.preventDefault(); });
  canvas.addEventListener("keydown", function(e) {
    // The browser keeps its own keys: developer tools, full screen, reload.
    if (e.metaKey || e.key == "F11" || e.key == "F12" || (e.ctrlKey && e.shiftKey) ||
        (e.ctrlKey && (e.key == "r" || e.key == "R"))) {
      // Returning without preventDefault leaves the browser its action and queues nothing.
      return;
    }
    e.preventDefault();
    // The bits match modifier::kShift, kCtrl and kAlt; kMeta is never set, since keys with Meta
    // were returned above.
    push({kind: 4, key: e.key,
          modifiers: (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0),
          repeat: e.repeat});
  });
});

// numbers >> 3 turns the byte address into a HEAPF64 index, so the array must be 8-byte aligned.
// Absent fields become 0, and width and height become 1 so later divisions stay finite.
// stringToUTF8 cuts the key to keySize bytes including the terminator. Returns 0 when the queue is
// empty.
EM_JS(int, pv_take_event, (double* numbers, char* key, int keySize), {
  var queue = Module.pvQueue;
  if (!queue || queue.length == 0) return 0;
  var e = queue.shift();
  var base = numbers >> 3;
  HEAPF64[base] = e.x || 0;
  HEAPF64[base + 1] = e.y || 0;
  HEAPF64[base + 2] = e.width || 1;
  HEAPF64[base + 3] = e.height || 1;
  HEAPF64[base + 4] = e.button || 0;
  HEAPF64[base + 5] = e.modifiers || 0;
  HEAPF64[base + 6] = e.repeat ? 1 : 0;
  stringToUTF8(e.key || "", key, keySize);
  return e.kind;
});

EM_JS(int, pv_event_waiting, (), {
  return Module.pvQueue && Module.pvQueue.length > 0 ? 1 : 0;
});

// A new size resizes the canvas and drops the cached ImageData so it is rebuilt at that size. Only
// the given rows are copied into the cached image and put, at 4 bytes per pixel, so other rows
// keep what they showed.
EM_JS(void, pv_present, (const void* pixels, int width, int height, int firstRow, int rows), {
  var canvas = Module["canvas"];
  if (canvas.width != width || canvas.height != height) {
    canvas.width = width;
    canvas.height = height;
    Module.pvImage = null;
  }
  var context = Module.pvContext || (Module.pvContext = canvas.getContext("2d"));
  var image = Module.pvImage || (Module.pvImage = context.createImageData(width, height));
  var start = firstRow * width * 4;
  image.data.set(HEAPU8.subarray(pixels + start, pixels + start + rows * width * 4), start);
  context.putImageData(image, 0, 0, 0, firstRow, width, rows);
  if (Module.onFrame) Module.onFrame();
});

// Suspends the module until the timer fires or push calls pvWake; done clears both so a later push
// cannot call a finished wait.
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

// The audio context is made once. Failures are swallowed, so the bell never throws into the
// program.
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
    // Each tone restarts the timer, so the context is suspended 500 ms after the last tone ends.
    Module.pvAudioRest = setTimeout(function() { audio.suspend(); }, milliseconds + 500);
  } catch (error) {
  }
});

// The picture goes through a detached canvas; toBlob is asynchronous, so the download starts after
// this call returns.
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
    // The object URL is freed a minute later so the download can begin first.
    setTimeout(function() { URL.revokeObjectURL(link.href); }, 60000);
  }, "image/png");
});

// Sets a field on Module, where the page can look it up before it is left.
EM_JS(void, pv_set_unsaved_work, (int unsaved), {
  Module.unsavedWork = unsaved != 0;
});

// Both notices do nothing unless the page set the callback.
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
  double numbers[7];
  char key[64];
  // Key names longer than 63 bytes arrive cut short.
  const int kind = pv_take_event(numbers, key, int(sizeof key));
  if (kind == 0) return false;
  event.kind = EventKind(kind);
  event.x = numbers[0];
  event.y = numbers[1];
  event.width = numbers[2];
  event.height = numbers[3];
  event.button = int(numbers[4]);
  event.modifiers = int(numbers[5]);
  event.repeat = numbers[6] != 0;
  event.key = key;
  return true;
}

bool EventWaiting() {
  return pv_event_waiting() != 0;
}

void Present(const uint32_t* pixels, int width, int height, int firstRow, int rows) {
  pv_present(pixels, width, height, firstRow, rows);
}

// emscripten_sleep suspends the module so the browser runs its event loop, then resumes here.
void Sleep(int milliseconds) {
  emscripten_sleep(unsigned(milliseconds));
}

void WaitForEvent(int milliseconds) {
  pv_wait_for_event(milliseconds);
}

double Now() {
  return emscripten_get_now();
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
