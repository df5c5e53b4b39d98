// The browser events palvoro takes: the page listens on the canvas and queues each event
// as the canvas host reads it (kinds, fields and modifier bits from bridge.js); the
// program takes them one by one at its input polls.
import {EventKind, Modifier, bridgeEvent} from "./bridge.js";

// The queue the module's `events` property holds. Moves are merged while they wait (only
// the last position matters between two polls), presses and releases never. `onPush`
// is the program's wake-up while it sleeps.
export class EventQueue {
  #items = [];
  onPush = null;

  get size() {
    return this.#items.length;
  }

  push(event) {
    const last = this.#items.at(-1);
    if (event.kind === EventKind.PointerMove && last?.kind === EventKind.PointerMove) {
      this.#items[this.#items.length - 1] = event;
    } else {
      this.#items.push(event);
    }
    this.onPush?.();
  }

  take() {
    return this.#items.shift() ?? null;
  }
}

// The page's one queue (a test waits on its size).
export const events = new EventQueue();

// The browser keeps its own keys: developer tools, full screen, reload.
const browserKey = (e) =>
  e.metaKey || e.key === "F11" || e.key === "F12" || (e.ctrlKey && e.shiftKey) ||
  (e.ctrlKey && (e.key === "r" || e.key === "R"));

// Pointer events with pointer capture while a button is held (a drag that leaves the
// canvas stays the program's), keys while the canvas has the focus.
export function listenOnCanvas(canvas, queue) {
  const pointer = (kind, e, button = 0) => {
    const box = canvas.getBoundingClientRect();
    queue.push(bridgeEvent(kind, {
      x: Math.floor(e.clientX - box.left),
      y: Math.floor(e.clientY - box.top),
      button,
    }));
  };
  let held = 0;  // DOM button bits of the presses the canvas has seen
  canvas.addEventListener("pointerdown", (e) => {
    if (e.button < 0 || e.button > 2) return;
    canvas.focus();
    canvas.setPointerCapture(e.pointerId);
    held |= 1 << e.button;
    pointer(EventKind.PointerDown, e, e.button);
    e.preventDefault();
  });
  canvas.addEventListener("pointermove", (e) => pointer(EventKind.PointerMove, e));
  canvas.addEventListener("pointerup", (e) => {
    if (!(held & (1 << e.button))) return;
    held &= ~(1 << e.button);
    pointer(EventKind.PointerUp, e, e.button);
  });
  // The browser took the pointer away (a touch turned into a scroll, a system dialog):
  // every held button is released where the pointer was.
  canvas.addEventListener("pointercancel", (e) => {
    for (let button = 0; button < 3; button++) {
      if (held & (1 << button)) pointer(EventKind.PointerUp, e, button);
    }
    held = 0;
  });
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());
  // The wheel over the picture zooms the host's magnifier; not passive, so the page does
  // not scroll under it. Elsewhere the page scrolls as ever.
  canvas.addEventListener("wheel", (e) => {
    e.preventDefault();
    if (e.deltaY === 0) return;
    const box = canvas.getBoundingClientRect();
    queue.push(bridgeEvent(EventKind.Wheel, {
      x: Math.floor(e.clientX - box.left),
      y: Math.floor(e.clientY - box.top),
      button: e.deltaY < 0 ? 1 : -1,
    }));
  }, {passive: false});
  canvas.addEventListener("keydown", (e) => {
    if (browserKey(e)) return;
    e.preventDefault();
    const modifiers = (e.shiftKey ? Modifier.Shift : 0) | (e.ctrlKey ? Modifier.Ctrl : 0) |
                      (e.altKey ? Modifier.Alt : 0) |
                      (e.getModifierState("NumLock") ? Modifier.NumLock : 0);
    queue.push(bridgeEvent(EventKind.KeyDown, {key: e.key, code: e.code, repeat: e.repeat, modifiers}));
  });
}

// Tells the program the room the page has for the canvas, now and after each change.
export function followRoom(queue, room) {
  const tell = () => {
    const [width, height] = room();
    queue.push(bridgeEvent(EventKind.Resized, {x: Math.floor(width), y: Math.floor(height)}));
  };
  window.addEventListener("resize", tell);
  tell();
}
