// The page around the two programs: palvoro's canvas first, as large as it fits whole,
// drive C: beside or below it, and the morvane panel, whose code comes the first time it
// is used. After one visit the page works offline (sw.js).
import createPalvoro from "./palvoro.js";
import {bridgeOptions} from "./bridge.js";
import {events, followRoom, listenOnCanvas} from "./canvas_input.js";
import {Drive} from "./drive.js";

const $ = (selector) => document.querySelector(selector);
const bare = document.documentElement.classList.contains("bare");
const canvas = $("#screen");
const status = $("#status");

// Where palvoro keeps the drawings it threw away, in its file system.
const kHistoryFolder = "/palvoro/recovered";

// The room the canvas may take: the whole width, and the window's height less the
// stage's margins, so that all of the screen is in view (scale 1 with ?bare). The
// program makes the canvas the largest whole multiple of 640 x 480 in it.
function room() {
  if (bare) return [640, 480];
  const stage = getComputedStyle($("#stage"));
  const margins = parseFloat(stage.paddingTop) + parseFloat(stage.paddingBottom);
  return [document.documentElement.clientWidth, window.innerHeight - margins];
}

listenOnCanvas(canvas, events);
followRoom(events, room);

const drive = new Drive({
  list: $("#pictures"),
  status: $("#drive-status"),
  historySection: $("#history"),
  historyList: $("#history-list"),
});

let unsavedWork = false;
let firstFrame = true;

// Leaving (closing, reloading) while the picture has unsaved changes asks first, as
// closing palvoro's window does.
window.addEventListener("beforeunload", (e) => {
  if (unsavedWork) e.preventDefault();
});

// The options become the module itself (its FS, saveStorage) once it runs.
export const palvoro = bridgeOptions({
  canvas,
  events,
  onFrame() {
    if (!firstFrame) return;
    firstFrame = false;
    document.body.dataset.program = "running";
    void keepOffline();
  },
  onProgramStarted() {
    status.textContent = "";
    document.body.dataset.program = "running";
  },
  onProgramEnded(code) {
    status.textContent = `palvoro has ended${code ? ` (return code ${code})` : ""}. ` +
                         "Click the screen or press a key to start it again.";
    document.body.dataset.program = "ended";
  },
  onUnsavedWork(unsaved) {
    unsavedWork = Boolean(unsaved);
  },
  onStorageReady(folder, persistent) {
    if (!persistent) drive.say("This browser keeps no storage for the page: pictures last until it is closed.");
    drive.attach(palvoro, folder, kHistoryFolder);
  },
  onStorageSaved(error) {
    if (error) drive.say(`Saving drive C: failed: ${error}`);
    drive.refresh();
  },
  onRecovered() {
    drive.refresh();
  },
}, {
  print: (line) => console.log(line),
  printErr: (line) => console.warn(line),
});

// The service worker keeps the site's files once the program is on screen, so that the
// next visit needs no network; an update to the site is taken on the visit after it.
async function keepOffline() {
  if (!("serviceWorker" in navigator)) return;
  try {
    await navigator.serviceWorker.register("sw.js");
  } catch (error) {
    console.warn(`no offline copy: ${error.message}`);
  }
}

// --- drive C: ----------------------------------------------------------------------------

const openInput = $("#open-input");
$("#open").addEventListener("click", () => openInput.click());
openInput.addEventListener("change", async () => {
  await drive.add(Array.from(openInput.files));
  openInput.value = "";
});

const draggingFiles = (e) => e.dataTransfer?.types.includes("Files");
document.addEventListener("dragover", (e) => {
  if (!draggingFiles(e)) return;
  e.preventDefault();
  e.dataTransfer.dropEffect = "copy";
  document.body.classList.add("dropping");
});
document.addEventListener("dragleave", (e) => {
  if (!e.relatedTarget) document.body.classList.remove("dropping");
});
document.addEventListener("drop", async (e) => {
  document.body.classList.remove("dropping");
  if (!draggingFiles(e)) return;
  e.preventDefault();
  // A picture dropped on the converter panel is for the converter.
  if (e.target.closest?.("#convert")) {
    $("#convert-file").files = e.dataTransfer.files;
    await useConverter();
    return;
  }
  await drive.add(Array.from(e.dataTransfer.files));
});

// --- morvane -------------------------------------------------------------------------------

let converter = null;
// The converter's code, fetched and started once; every caller awaits the same start.
async function startConverterOnce() {
  try {
    const {startConverter} = await import("./converter.js");
    await startConverter($("#convert"));
    $("#convert").dataset.ready = "";
  } catch (error) {
    $("#convert-result").textContent = `morvane could not start: ${error.message}`;
  }
}
function useConverter() {
  converter ??= startConverterOnce();
  return converter;
}
for (const kind of ["focusin", "pointerdown"]) {
  $("#convert").addEventListener(kind, () => void useConverter(), {once: true});
}
// A submit before the converter's code is there waits for it and tries again.
$("#convert-form").addEventListener("submit", async (e) => {
  if ("ready" in $("#convert").dataset) return;
  e.preventDefault();
  await useConverter();
  if ("ready" in $("#convert").dataset) $("#convert-form").requestSubmit();
});

// --- palvoro -------------------------------------------------------------------------------

try {
  canvas.focus();
  await createPalvoro(palvoro);
} catch (error) {
  status.textContent = `palvoro could not start: ${error.message}`;
}
