// The browser build in a real headless Chromium, driven over the DevTools protocol:
// - the page: the canvas at the largest whole scale that shows all of it, for three
//   window sizes, following resizes;
// - palvoro: the title menu as the native golden picture, draw a line, a drag released
//   off the canvas, zoom with the wheel and a line drawn at 4x, Ctrl+0, the wheel beside
//   the picture scrolling the page, the screenshot key, leaving with unsaved work, save,
//   reload and load;
// - drive C:: Open… and dropped files (a long name under its alias, names and files
//   palvoro could never load refused), a PNG of 16 colours dropped and loaded in palvoro,
//   one of too many colours refused, a picture downloaded as PNG and compared with
//   netpbm's reading of the .LBM, delete after a question;
// - morvane: a netpbm PCX against the native morvane's output, the colour map under its
//   own name, a file that is no picture, the public name checked as it is typed, and its
//   code fetched only once the panel is used;
// - offline: after a visit, with the site's server gone, the page starts palvoro again.
// Every wait polls for the state it needs, with a deadline.
//
// node page_test.mjs SITE_DIR FIXTURES_DIR GOLDEN_PNG
// FIXTURES_DIR holds picture.pcx, picture.asm and picture.txt (native morvane's file and
// text for it), colours.asm (native morvane's with "k"), picture.nasm, picture.s and
// colours.h (native morvane's with --syntax nasm, gas, and c with "k"), notes.txt and notes.out.txt (a
// file that is no picture, native text), "mijn tekening.lbm" (a red ILBM picture made by
// netpbm), sixteen.png (16 colours, made by ImageMagick) and colourful.png (many more).
import assert from "node:assert/strict";
import {execFileSync} from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";

const [siteDir, fixtures, goldenPng] = process.argv.slice(2);
if (!siteDir || !fixtures || !goldenPng) {
  console.error("usage: node page_test.mjs SITE_DIR FIXTURES_DIR GOLDEN_PNG");
  process.exit(2);
}
const fixture = (name) => path.join(fixtures, name);

// --- the site's server, which the offline check takes away ---------------------------------

const kTypes = {".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".wasm": "application/wasm",
                ".png": "image/png", ".webmanifest": "application/manifest+json"};
const fetched = [];  // the paths asked for, in order
let revision = 0;    // > 0: the site as if built again, changed (see the update step)
function revised(file, body) {
  if (!revision) return body;
  if (file === "/sw.js") return Buffer.from(body.toString().replace(/const version = "([^"]*)"/, `const version = "$1-${revision}"`));
  if (file === "/index.html") return Buffer.from(body.toString().replace("<head>", `<head>\n<meta name="site-revision" content="${revision}">`));
  return body;
}
const server = http.createServer((request, response) => {
  const file = decodeURIComponent(new URL(request.url, "http://x").pathname).replace(/\/$/, "/index.html");
  fetched.push(file);
  const full = path.join(siteDir, path.normalize(file));
  if (!full.startsWith(siteDir) || !fs.existsSync(full) || !fs.statSync(full).isFile()) {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, {"Content-Type": kTypes[path.extname(full)] ?? "application/octet-stream"});
  response.end(revised(file, fs.readFileSync(full)));
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const siteUrl = `http://127.0.0.1:${server.address().port}/`;
const bareUrl = siteUrl + "?bare";

// Screen spots of the paint program (scale 1, the canvas at the page's top-left).
const kDraw = [145, 300], kLoad = [390, 300], kSave = [510, 300], kMenu = [20, 17];
const kLineTool = [20, 415], kFirstName = [120, 183], kSecondName = [120, 199];
const kRestingPlace = [30, 470];
const palette = (colour) => [40 * colour + 20, 460];
const nameSpot = (k) => [120, 183 + 16 * k];
// The line drawn: a diagonal, so every pixel on it is known.
const kFrom = [100, 50], kTo = [400, 350];
const kBlue = [0, 0, 170], kWhite = [255, 255, 255], kRed = [170, 0, 0];

const downloads = fs.mkdtempSync(path.join(os.tmpdir(), "palvoro-downloads-"));
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "palvoro-profile-"));
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
  headless: true,
  userDataDir: profile,
  args: ["--no-sandbox", "--disable-gpu", "--window-size=800,600"],
});
const failures = [];

// PV_STEPS=regex runs only the steps whose names match (while working on some).
async function step(name, body) {
  if (process.env.PV_STEPS && !new RegExp(process.env.PV_STEPS).test(name)) return;
  try {
    await body();
    console.log("ok   " + name);
  } catch (error) {
    failures.push(name);
    if (process.env.PV_SHOTS) await page.screenshot({path: `${process.env.PV_SHOTS}/fail-${failures.length}.png`}).catch(() => {});
    console.log("FAIL " + name + "\n     " + String(error.stack || error).split("\n").join("\n     "));
  }
}

// Polls `probe` in node until it gives a true value, at most `ms`.
async function until(probe, what, ms = 10000) {
  const deadline = Date.now() + ms;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`${what}: not within ${ms} ms`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

const page = await browser.newPage();
await page.setViewport({width: 800, height: 600});
page.on("pageerror", (error) => console.log("page error: " + error.message));
const cdp = await page.createCDPSession();
await cdp.send("Browser.setDownloadBehavior", {behavior: "allow", downloadPath: downloads});
let dialogAnswer = null;  // what a confirm() gets: true, false, or null for none expected
const dialogs = [];
page.on("dialog", async (dialog) => {
  if (dialog.type() !== "confirm") return;
  dialogs.push(dialog.message());
  if (dialogAnswer === null) await dialog.dismiss();
  else if (dialogAnswer) await dialog.accept();
  else await dialog.dismiss();
});

// --- helpers in the page --------------------------------------------------------------

// Loads the golden title menu into the page (again after each reload).
async function loadGolden() {
  const data = fs.readFileSync(goldenPng).toString("base64");
  await page.evaluate(async (b64) => {
    const image = new Image();
    image.src = "data:image/png;base64," + b64;
    await image.decode();
    const canvas = document.createElement("canvas");
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    window.goldenTitle = context.getImageData(0, 0, image.width, image.height).data;
  }, data);
}

// True when the canvas shows the golden title menu; only the pointer (an 11 x 17 arrow)
// may differ.
function titleShown() {
  const canvas = document.getElementById("screen");
  if (canvas.width != 640 || canvas.height != 480 || !window.goldenTitle) return false;
  const now = canvas.getContext("2d").getImageData(0, 0, 640, 480).data;
  const golden = window.goldenTitle;
  let left = 640, right = -1, top = 480, bottom = -1;
  for (let i = 0; i < now.length; i += 4) {
    if (now[i] != golden[i] || now[i + 1] != golden[i + 1] || now[i + 2] != golden[i + 2]) {
      const x = (i / 4) % 640, y = Math.floor(i / 4 / 640);
      left = Math.min(left, x), right = Math.max(right, x);
      top = Math.min(top, y), bottom = Math.max(bottom, y);
    }
  }
  return right < 0 || (right - left < 11 && bottom - top < 17);
}

async function waitForTitle(what) {
  await loadGolden();
  await page.waitForFunction(titleShown, {timeout: 15000, polling: 50}).catch(() => {
    throw new Error(what + ": the title menu never matched the golden picture");
  });
}

async function waitForPixel(x, y, rgb, what) {
  await page.waitForFunction((x, y, rgb) => {
    const d = document.getElementById("screen").getContext("2d").getImageData(x, y, 1, 1).data;
    return d[0] == rgb[0] && d[1] == rgb[1] && d[2] == rgb[2];
  }, {timeout: 10000, polling: 50}, x, y, rgb).catch(() => {
    throw new Error(what + ": pixel (" + x + ", " + y + ") never became " + rgb);
  });
}

// Until the program has taken every queued event (the page's queue, from its module).
async function eventsTaken() {
  await page.waitForFunction(async () => (await import("./canvas_input.js")).events.size === 0,
                             {timeout: 10000, polling: 20});
}

// A copy of the canvas, to see later whether the program changed it; the pointer's
// place (an 11 x 17 arrow at x, y) is left out.
async function snapshot([x, y]) {
  await page.evaluate((x, y) => {
    window.before = {x, y, data: document.getElementById("screen").getContext("2d").getImageData(0, 0, 640, 480).data};
  }, x, y);
}
async function waitForChange(what) {
  await page.waitForFunction(() => {
    const {x, y, data} = window.before;
    const now = document.getElementById("screen").getContext("2d").getImageData(0, 0, 640, 480).data;
    for (let i = 0; i < now.length; i += 4) {
      const px = (i / 4) % 640, py = Math.floor(i / 4 / 640);
      if (px >= x - 1 && px <= x + 12 && py >= y - 1 && py <= y + 18) continue;
      if (now[i] != data[i] || now[i + 1] != data[i + 1] || now[i + 2] != data[i + 2]) return true;
    }
    return false;
  }, {timeout: 10000, polling: 50}).catch(() => {
    throw new Error(what + ": the screen never changed");
  });
}

// How long a hand holds a button: part of the input, as in the script host's scripts. A
// program of that era reads the button when it polls, so a press shorter than its loop
// would pass unseen; nothing waits for a result this way.
const kHold = 150;
const hold = () => new Promise((resolve) => setTimeout(resolve, kHold));

// A click, each event taken by the program before the next; then, unless told not to,
// until the screen changed.
async function click(spot, {change = true} = {}) {
  await page.mouse.move(...spot);
  await eventsTaken();
  if (change) await snapshot(spot);
  await page.mouse.down();
  await eventsTaken();
  await hold();
  await page.mouse.up();
  await eventsTaken();
  if (change) await waitForChange(`click at ${spot}`);
}

async function drag([x1, y1], [x2, y2]) {
  await page.mouse.move(x1, y1);
  await eventsTaken();
  await page.mouse.down();
  await eventsTaken();
  await hold();
  for (let i = 1; i <= 12; i++) {
    await page.mouse.move(x1 + (x2 - x1) * i / 12, y1 + (y2 - y1) * i / 12);
    await eventsTaken();
  }
  await hold();
  await page.mouse.up();
  await eventsTaken();
}

// Until the diagonal is blue and the pixels beside it white; the pointer rests away
// from the picture first.
async function checkLine() {
  await page.mouse.move(...kRestingPlace);
  await eventsTaken();
  const check = (from, to, blue, white) => {
    const data = document.getElementById("screen").getContext("2d").getImageData(0, 0, 640, 480).data;
    const at = (x, y) => Array.from(data.slice((y * 640 + x) * 4, (y * 640 + x) * 4 + 3));
    const same = (a, b) => a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
    const off = [], beside = [];
    for (let i = 0; i <= to[0] - from[0]; i++) {
      const x = from[0] + i, y = from[1] + i;
      if (!same(at(x, y), blue)) off.push([x, y, at(x, y)]);
      if (!same(at(x + 3, y), white)) beside.push([x + 3, y]);
      if (!same(at(x, y + 3), white) && i < to[0] - from[0] - 2) beside.push([x, y + 3]);
    }
    return {off: off.slice(0, 5), offCount: off.length, beside: beside.slice(0, 5)};
  };
  await page.waitForFunction((...args) => {
    const r = (0, eval)(`(${args[0]})`)(...args.slice(1));
    return r.offCount === 0 && r.beside.length === 0;
  }, {timeout: 5000, polling: 50}, check.toString(), kFrom, kTo, kBlue, kWhite).catch(async () => {
    const result = await page.evaluate((...args) => (0, eval)(`(${args[0]})`)(...args.slice(1)),
                                       check.toString(), kFrom, kTo, kBlue, kWhite);
    assert.equal(result.offCount, 0, "line pixels not blue: " + JSON.stringify(result.off));
    assert.deepEqual(result.beside, [], "pixels beside the line not white");
  });
}

// The canvas's pixels as they are now (the drawing area only).
async function drawingArea() {
  return page.evaluate(() =>
    Array.from(document.getElementById("screen").getContext("2d").getImageData(56, 0, 584, 424).data));
}

// Presses a button of the page (?bare hides them from the pointer).
async function press(selector) {
  await page.$eval(selector, (button) => button.click());
}

async function driveText() {
  return page.evaluate(() => document.getElementById("pictures").textContent);
}
async function waitForDrive(probe, what) {
  await page.waitForFunction(probe, {timeout: 10000, polling: 50}).catch(async () => {
    throw new Error(`${what}; the list: ${await driveText()}; the status: ` +
                    await page.evaluate(() => document.getElementById("drive-status").textContent));
  });
}

// Drops files made in the page (name and bytes or a size) on the drive's part of the page.
async function drop(files) {
  await page.evaluate(async (files) => {
    const data = new DataTransfer();
    for (const {name, base64, size} of files) {
      const bytes = base64 ? Uint8Array.from(atob(base64), (c) => c.charCodeAt(0)) : new Uint8Array(size);
      data.items.add(new File([bytes], name));
    }
    document.getElementById("drive").dispatchEvent(new DragEvent("drop", {dataTransfer: data, bubbles: true, cancelable: true}));
  }, files);
}
const asDropped = (file, name = path.basename(file)) => ({name, base64: fs.readFileSync(file).toString("base64")});

function waitForDownload(name) {
  return until(() => fs.existsSync(path.join(downloads, name)) &&
                     !fs.existsSync(path.join(downloads, name + ".crdownload")), `download of ${name}`);
}

// The pixels of a PPM or PAM that netpbm wrote: [width, height, RGB bytes].
function netpbmPixels(ppm) {
  const header = ppm.toString("latin1", 0, 64).match(/^P6\s+(\d+)\s+(\d+)\s+(\d+)\s/);
  assert.ok(header, "netpbm gave no P6 picture");
  return [Number(header[1]), Number(header[2]), ppm.subarray(header[0].length)];
}

// --- the page --------------------------------------------------------------------------

await step("the canvas takes the largest whole scale that shows all of it, and follows resizes", async () => {
  await page.goto(siteUrl);
  for (const [width, height, scale] of [[1280, 720, 1], [1280, 1000, 2], [1920, 1080, 2], [1280, 720, 1]]) {
    await page.setViewport({width, height});
    await page.waitForFunction((w) => document.getElementById("screen").getBoundingClientRect().width === w,
                               {timeout: 10000, polling: 50}, 640 * scale).catch(() => {});
    const box = await page.evaluate(() => {
      window.scrollTo(0, 0);
      const r = document.getElementById("screen").getBoundingClientRect();
      return {left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height,
              rendering: getComputedStyle(document.getElementById("screen")).imageRendering};
    });
    const at = `${width} x ${height}`;
    assert.deepEqual([box.width, box.height], [640 * scale, 480 * scale], `${at}: the scale`);
    assert.ok(box.left >= 0 && box.top >= 0 && box.right <= width && box.bottom <= height,
              `${at}: the screen is not all in view: ${JSON.stringify(box)}`);
    assert.ok(640 * (scale + 1) > width || 480 * (scale + 1) > height, `${at}: a larger scale fits`);
    assert.equal(box.rendering, "pixelated", `${at}: a whole scale is shown crisp`);
  }
  // Smaller than the screen: the largest 4:3 area, scaled smoothly.
  await page.setViewport({width: 500, height: 600});
  await page.waitForFunction(() => document.getElementById("screen").getBoundingClientRect().width === 500,
                             {timeout: 10000, polling: 50});
  assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById("screen")).imageRendering), "auto");
  await page.setViewport({width: 800, height: 600});
});

await step("the page has its icon, its manifest and a text for browsers without scripts", async () => {
  const html = fs.readFileSync(path.join(siteDir, "index.html"), "utf8");
  assert.match(html, /<noscript>[^]*JavaScript[^]*<\/noscript>/);
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector("link[rel=manifest]");
    const data = await (await fetch(link.href)).json();
    const icons = [];
    for (const icon of data.icons) {
      const image = new Image();
      image.src = new URL(icon.src, link.href);
      await image.decode();
      icons.push([icon.sizes, `${image.naturalWidth}x${image.naturalHeight}`]);
    }
    const favicon = await fetch(document.querySelector("link[rel=icon]").href);
    return {name: data.name, theme: data.theme_color, icons, favicon: favicon.status};
  });
  assert.equal(manifest.name, "palvoro and morvane");
  assert.match(manifest.theme, /^#[0-9a-f]{6}$/);
  for (const [sizes, real] of manifest.icons) assert.equal(real, sizes);
  assert.ok(manifest.icons.some(([sizes]) => sizes === "512x512"), "no large icon for installing");
  assert.equal(manifest.favicon, 200);
});

await step("the wheel over the picture is the magnifier's; elsewhere it scrolls the page", async () => {
  await page.setViewport({width: 800, height: 600});  // the rest below the picture
  await page.goto(siteUrl);
  await waitForTitle("the wheel");
  await page.evaluate(() => window.scrollTo(0, 0));
  const box = await page.evaluate(() => {
    const r = document.getElementById("screen").getBoundingClientRect();
    return {x: r.left, y: r.top, bottom: r.bottom, room: document.documentElement.scrollHeight - innerHeight};
  });
  assert.ok(box.room > 50, "the page is too short to scroll: " + JSON.stringify(box));
  await page.mouse.move(box.x + 320, box.y + 240);
  await page.mouse.wheel({deltaY: 200});
  await eventsTaken();
  assert.equal(await page.evaluate(() => scrollY), 0, "the wheel over the picture scrolled the page");
  await page.mouse.move(box.x + 320, box.bottom + 20);
  await page.mouse.wheel({deltaY: 200});
  await page.waitForFunction(() => scrollY > 0, {timeout: 5000, polling: 50}).catch(() => {
    throw new Error("the wheel beside the picture did not scroll the page");
  });
  await page.evaluate(() => window.scrollTo(0, 0));
});

// --- palvoro ---------------------------------------------------------------------------

await step("palvoro opens on the title menu, pixel for pixel as natively", async () => {
  await page.goto(bareUrl);
  await waitForTitle("first start");
  const box = await page.evaluate(() => {
    const r = document.getElementById("screen").getBoundingClientRect();
    return [r.left, r.top, r.width, r.height];
  });
  assert.deepEqual(box, [0, 0, 640, 480], "?bare shows the canvas at scale 1 in the corner");
  // The page opens palvoro's stores before the program does, by name: a name the program
  // does not store under would be left behind as an empty database of version 1.
  const stores = await page.evaluate(async () =>
    (await indexedDB.databases()).map(({name, version}) => `${name} ${version > 1 ? "in use" : "empty"}`).sort());
  assert.deepEqual(stores, ["/drive_c in use", "/palvoro in use"], "the stores the page opens early");
});

await step("draw opens the editor and a dragged line is on the canvas", async () => {
  await click(kDraw);
  await waitForPixel(300, 200, kWhite, "draw");
  await click(palette(1));
  await click(kLineTool, {change: false});  // the tool bar shows no choice
  await drag(kFrom, kTo);
  await checkLine();
});

await step("a drag released outside the canvas ends there, as in the window", async () => {
  const before = await drawingArea();
  await page.mouse.move(100, 300);
  await eventsTaken();
  await page.mouse.down();
  await eventsTaken();
  await hold();
  for (let i = 1; i <= 12; i++) {
    await page.mouse.move(100 + 50 * i, 300 + 250 * i / 12);  // off the canvas, still on the page
    await eventsTaken();
  }
  await hold();
  await page.mouse.up();
  await eventsTaken();
  await page.waitForFunction((before) => {
    const now = document.getElementById("screen").getContext("2d").getImageData(56, 0, 584, 424).data;
    let drawn = 0;
    for (let i = 0; i < before.length; i += 4) drawn += now[i + 2] != before[i + 2];
    return drawn > 100;
  }, {timeout: 5000, polling: 50}, before).catch(() => {
    throw new Error("no line drawn for a drag that left the canvas");
  });
  const released = await drawingArea();
  // Back on the canvas with no button held: the line stays where it was released; only
  // the pointer moves.
  for (let i = 1; i <= 8; i++) {
    await page.mouse.move(700 - 50 * i, 550 - 56 * i);
    await eventsTaken();
  }
  await page.waitForFunction((released) => {
    const now = document.getElementById("screen").getContext("2d").getImageData(56, 0, 584, 424).data;
    let moved = 0;
    for (let i = 0; i < now.length; i += 4) moved += now[i + 2] != released[i + 2];
    return moved > 0 && moved < 400;  // the pointer has come back, the line has not moved
  }, {timeout: 5000, polling: 50}, released).catch(() => {
    throw new Error("the line followed the pointer after the release");
  });
});

// The blue pixels of canvas row `y` between x0 and x1 (inclusive), as [first, count].
async function blueRun(y, x0, x1) {
  return page.evaluate((y, x0, x1) => {
    const d = document.getElementById("screen").getContext("2d").getImageData(x0, y, x1 - x0 + 1, 1).data;
    let first = -1, count = 0;
    for (let i = 0; i < d.length; i += 4) {
      if (d[i] === 0 && d[i + 1] === 0 && d[i + 2] === 170) {
        if (first < 0) first = x0 + i / 4;
        count++;
      }
    }
    return [first, count];
  }, y, x0, x1);
}

await step("the wheel zooms about the pointer, a line drawn at 4x lands on the screen's own pixels, Ctrl+0 goes back", async () => {
  // The diagonal crosses (250, 200); three wheel steps there give 4x with that pixel kept.
  await page.mouse.move(250, 200);
  await eventsTaken();
  for (let i = 0; i < 3; i++) {
    await page.mouse.wheel({deltaY: -100});
    await eventsTaken();
  }
  // Row 300 of the canvas is row 225 of the screen, where the diagonal is one pixel,
  // (275, 225): at 4x a run of four canvas pixels from 250 + 4 * 25.
  await page.waitForFunction(() => {
    const d = document.getElementById("screen").getContext("2d").getImageData(0, 300, 640, 1).data;
    let blue = 0;
    for (let i = 0; i < d.length; i += 4) blue += d[i] === 0 && d[i + 1] === 0 && d[i + 2] === 170;
    return blue === 4;
  }, {timeout: 5000, polling: 50}).catch(async () => {
    throw new Error("the wheel did not zoom to 4x: row 300 holds " + JSON.stringify(await blueRun(300, 0, 639)));
  });
  assert.deepEqual(await blueRun(300, 0, 639), [350, 4], "the diagonal at 4x, about the pointer");
  // A line dragged over 48 canvas pixels at 4x is 12 screen pixels long, on screen row
  // 200 + (400 - 200) / 4 = 250, from 250 + (102 - 250) / 4 = 213.
  await drag([102, 400], [150, 400]);
  await page.mouse.move(102, 300);
  await eventsTaken();
  await page.keyboard.down("Control");
  await page.keyboard.press("0");
  await page.keyboard.up("Control");
  await eventsTaken();
  await page.mouse.move(...kRestingPlace);
  await eventsTaken();
  // Near the diagonal only: the line of the drag before crosses row 300 further left.
  await page.waitForFunction(() => {
    const d = document.getElementById("screen").getContext("2d").getImageData(300, 300, 101, 1).data;
    let blue = 0;
    for (let i = 0; i < d.length; i += 4) blue += d[i] === 0 && d[i + 1] === 0 && d[i + 2] === 170;
    return blue === 1;
  }, {timeout: 5000, polling: 50}).catch(() => {
    throw new Error("Ctrl+0 did not go back to the whole screen");
  });
  assert.deepEqual(await blueRun(250, 150, 290), [213, 13], "the line drawn at 4x, on the whole screen");
  assert.deepEqual(await blueRun(300, 300, 400), [350, 1], "the diagonal at 1x");
});

await step("Ctrl+F5 downloads the screen as a 640 x 480 PNG", async () => {
  await page.keyboard.down("Control");
  await page.keyboard.press("F5");
  await page.keyboard.up("Control");
  await waitForDownload("palvoro-0001.png");
  const png = fs.readFileSync(path.join(downloads, "palvoro-0001.png"));
  assert.equal(png.subarray(1, 4).toString(), "PNG");
  assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [640, 480]);
});

await step("leaving the page with an unsaved picture asks first", async () => {
  const asked = new Promise((resolve) => page.once("dialog", resolve));
  // The question blocks the page's script until it is answered.
  const leaving = page.evaluate(() => { location.reload(); }).catch(() => {});
  const dialog = await Promise.race([asked, new Promise((resolve) => setTimeout(resolve, 5000, null))]);
  assert.ok(dialog, "the page was left without a question");
  assert.equal(dialog.type(), "beforeunload");
  await dialog.dismiss();  // stay
  await leaving;
  await checkLine();
});

await step("save under a typed name puts the picture in the browser's storage", async () => {
  await click(kMenu);
  await waitForTitle("back at the menu");
  await click(kSave);
  await page.keyboard.type("LIJN.LBM");
  await page.keyboard.press("Enter");
  // The page lists C: after each save to the browser's storage.
  await waitForDrive(() => document.getElementById("pictures").textContent.includes("LIJN.LBM"),
                     "LIJN.LBM never appeared in the picture list");
  assert.match(await driveText(), /LIJN\.LBM153,738 bytes/);
});

await step("after a reload the file browser loads the picture with the line", async () => {
  await page.reload();
  await waitForTitle("after the reload");
  await click(kLoad);
  await click(kFirstName);
  await waitForPixel(300, 100, kWhite, "the loaded picture");
  await checkLine();
});

await step("a picture on C: downloads as a PNG with netpbm's pixels of the .LBM", async () => {
  const lbm = await page.evaluate(async () => {
    const link = document.querySelector("#pictures li[data-name='LIJN.LBM'] a");
    return Array.from(new Uint8Array(await (await fetch(link.href)).arrayBuffer()));
  });
  fs.writeFileSync(path.join(downloads, "LIJN.LBM"), Buffer.from(lbm));
  await press("#pictures li[data-name='LIJN.LBM'] button.png");
  await waitForDownload("LIJN.png");
  const [w1, h1, fromPng] = netpbmPixels(execFileSync("pngtopam", [path.join(downloads, "LIJN.png")]));
  const [w2, h2, fromIlbm] = netpbmPixels(execFileSync("ilbmtoppm", [path.join(downloads, "LIJN.LBM")], {stdio: ["ignore", "pipe", "ignore"]}));
  assert.deepEqual([w1, h1], [w2, h2]);
  assert.deepEqual([w1, h1], [640, 480]);
  let differ = 0;
  for (let i = 0; i < fromPng.length; i++) differ += fromPng[i] !== fromIlbm[i];
  assert.equal(differ, 0, "bytes of the PNG's pixels differ from netpbm's reading of the .LBM");
  // The line is in it, one blue all along, as on the screen (the editor shows the picture
  // from x 56 on).
  const colour = (i) => {
    const at = ((kFrom[1] + i) * 640 + kFrom[0] - 56 + i) * 3;
    return Array.from(fromPng.subarray(at, at + 3));
  };
  const [r, g, b] = colour(0);
  assert.ok(b > 150 && r < 20 && g < 20, `the line's colour in the PNG: ${colour(0)}`);
  for (let i = 1; i <= kTo[0] - kFrom[0]; i++) assert.deepEqual(colour(i), [r, g, b]);
});

await step("Open… copies a long-named picture onto C:, palvoro loads it by its alias", async () => {
  const input = await page.$("#open-input");
  await input.uploadFile(fixture("mijn tekening.lbm"), fixture("notes.txt"));
  await waitForDrive(() => document.getElementById("pictures").textContent.includes("mijn tekening.lbm"),
                     "the copied picture is not listed");
  const status = await page.evaluate(() => document.getElementById("drive-status").textContent);
  assert.match(status, /notes\.txt is refused: it is no \.LBM picture and no PNG/);
  await click(kMenu);
  await waitForTitle("back at the menu");
  await click(kLoad);
  await click(kSecondName);  // LIJN.LBM, then MIJNTE~1.LBM
  await waitForPixel(300, 100, kRed, "the copied picture");
});

await step("files palvoro could never load are refused on drop, each with its reason", async () => {
  const good = asDropped(fixture("mijn tekening.lbm"), "DROPPED.LBM");
  await drop([
    good,
    {...good, name: "NUL\0NAME.LBM"},
    {...good, name: "TAB\tNAME.LBM"},
    {...good, name: ".HIDDEN.LBM"},
    {name: "GROOT.LBM", size: 50 << 20},
    {name: "LEEG.LBM", size: 40},
  ]);
  await waitForDrive(() => document.getElementById("pictures").textContent.includes("DROPPED.LBM"),
                     "DROPPED.LBM never appeared");
  const status = await page.evaluate(() => document.getElementById("drive-status").textContent);
  for (const refusal of [/NUL.NAME\.LBM is refused: its name holds a control character/,
                         /TAB\tNAME\.LBM is refused: its name holds a control character/,
                         /\.HIDDEN\.LBM is refused: its name starts with a dot/,
                         /GROOT\.LBM is refused: it is larger than the 1 MB palvoro reads/,
                         /LEEG\.LBM is refused: it is no ILBM picture/]) {
    assert.match(status, refusal);
  }
  const names = await page.evaluate(() => Array.from(document.querySelectorAll("#pictures li"), (li) => li.dataset.name));
  assert.deepEqual(names, ["DROPPED.LBM", "LIJN.LBM", "mijn tekening.lbm"]);
});

await step("a dropped picture whose name C: holds in another case replaces that file after a question", async () => {
  const red = asDropped(fixture("mijn tekening.lbm"), "lijn.lbm");
  dialogs.length = 0;
  dialogAnswer = false;
  await drop([red]);
  await until(() => dialogs.length === 1, "the question before replacing");
  assert.match(dialogs[0], /LIJN\.LBM is on drive C: already/);
  assert.match(await driveText(), /LIJN\.LBM153,738 bytes/);
  dialogAnswer = true;
  await drop([red]);
  await waitForDrive(() => document.getElementById("pictures").textContent.includes("LIJN.LBM153,660 bytes"),
                     "LIJN.LBM was not replaced");
  dialogAnswer = null;
  assert.doesNotMatch(await driveText(), /lijn\.lbm/);
});

await step("a PNG of 16 colours dropped on the page is on C: as an .LBM, and palvoro shows it", async () => {
  await drop([asDropped(fixture("sixteen.png"), "Zestien.png")]);
  await waitForDrive(() => document.getElementById("pictures").textContent.includes("Zestien.LBM"),
                     "Zestien.LBM never appeared");
  // The expected screen: the PNG's pixels as the browser reads them.
  const expected = fs.readFileSync(fixture("sixteen.png")).toString("base64");
  await click(kMenu);  // the title menu, in the colours of the red picture
  await click(kLoad);
  await click(nameSpot(3));  // DROPPED.LBM, LIJN.LBM, MIJNTE~1.LBM, ZESTIEN.LBM
  await page.mouse.move(...kRestingPlace);
  await eventsTaken();
  await page.waitForFunction(async (b64) => {
    const bitmap = await createImageBitmap(new Blob([Uint8Array.from(atob(b64), (c) => c.charCodeAt(0))]));
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    canvas.getContext("2d").drawImage(bitmap, 0, 0);
    const want = canvas.getContext("2d").getImageData(0, 0, 200, 150).data;
    // The editor shows the picture from its top-left corner, right of the tool bar.
    const shown = document.getElementById("screen").getContext("2d").getImageData(56, 0, 200, 150).data;
    for (let i = 0; i < want.length; i += 4) {
      if (want[i] != shown[i] || want[i + 1] != shown[i + 1] || want[i + 2] != shown[i + 2]) return false;
    }
    return true;
  }, {timeout: 10000, polling: 100}, expected).catch(() => {
    throw new Error("the dropped PNG is not on the screen");
  });
});

await step("a PNG of too many colours is refused with the reason", async () => {
  await drop([asDropped(fixture("colourful.png"))]);
  await page.waitForFunction(() => document.getElementById("drive-status").textContent.includes("colourful.png"),
                             {timeout: 10000, polling: 50});
  const status = await page.evaluate(() => document.getElementById("drive-status").textContent);
  assert.match(status, /colourful\.png is refused: it has more than 16 colours/);
  assert.doesNotMatch(await driveText(), /colourful/);
});

await step("delete asks first; no keeps the picture, yes deletes it, also after a reload", async () => {
  dialogs.length = 0;
  dialogAnswer = false;
  await press("#pictures li[data-name='DROPPED.LBM'] button.delete");
  await until(() => dialogs.length === 1, "the question before deleting");
  assert.match(dialogs[0], /Delete DROPPED\.LBM/);
  assert.match(await driveText(), /DROPPED\.LBM/);
  dialogAnswer = true;
  await press("#pictures li[data-name='DROPPED.LBM'] button.delete");
  await waitForDrive(() => !document.getElementById("pictures").textContent.includes("DROPPED.LBM"),
                     "DROPPED.LBM is still listed");
  dialogAnswer = null;
  await page.reload();
  await waitForDrive(() => document.getElementById("pictures").textContent.includes("LIJN.LBM"),
                     "the list after the reload");
  assert.doesNotMatch(await driveText(), /DROPPED\.LBM/);
});

await step("the drawings palvoro kept are listed, newest first, each to download", async () => {
  await page.goto(siteUrl);
  assert.equal(await page.$eval("#history", (e) => e.hidden), true, "an empty history is shown");
  await page.evaluate(async () => {
    const {palvoro} = await import("./page.js");
    palvoro.FS.mkdirTree("/palvoro/recovered");
    // As the keeper names them: why, then when; a hidden name is a copy being written.
    for (const [name, size] of [["stop-20261213-111500.lbm", 100], ["laden-20261213-101500.lbm", 200],
                                ["overschreven-20261213-111501-2-HUIS.LBM", 300], [".kopie-1", 50]]) {
      palvoro.FS.writeFile(`/palvoro/recovered/${name}`, new Uint8Array(size).fill(7));
      palvoro.onRecovered(`/palvoro/recovered/${name}`);
    }
  });
  const listed = await page.evaluate(async () => {
    const links = Array.from(document.querySelectorAll("#history-list a"));
    const sizes = [];
    for (const link of links) sizes.push((await (await fetch(link.href)).arrayBuffer()).byteLength);
    return {hidden: document.getElementById("history").hidden, names: links.map((a) => a.download), sizes};
  });
  assert.deepEqual(listed, {hidden: false,
                            names: ["overschreven-20261213-111501-2-HUIS.LBM", "stop-20261213-111500.lbm",
                                    "laden-20261213-101500.lbm"],
                            sizes: [300, 100, 200]});
});

// --- morvane ---------------------------------------------------------------------------

// Runs the converter panel on `file` and returns the panel's text, whether it offers a
// download, and the downloaded bytes.
async function convert(file, publicName, colourMap = false, syntax = null) {
  await page.goto(siteUrl);
  if (syntax) {
    await page.focus("#convert-name");
    await page.waitForFunction(() => "ready" in document.getElementById("convert").dataset,
                               {timeout: 20000, polling: 50});
    await page.select("#convert-syntax", syntax);
  }
  const input = await page.$("#convert-file");
  await input.uploadFile(file);
  await page.$eval("#convert-name", (element, name) => { element.value = name; }, publicName);
  await page.$eval("#convert-k", (element, k) => { element.checked = k; }, colourMap);
  await page.click("#convert-button");
  await page.waitForFunction(() => {
    const result = document.getElementById("convert-result").textContent;
    return result != "" && result != "Converting…";
  }, {timeout: 20000, polling: 50}).catch(() => {});
  return page.evaluate(async () => {
    const pre = document.getElementById("convert-output");
    const link = document.getElementById("convert-download");
    const colours = new Set(Array.from(pre.querySelectorAll("span"), (span) => span.className));
    let bytes = null;
    if (link) bytes = Array.from(new Uint8Array(await (await fetch(link.href)).arrayBuffer()));
    return {text: pre.textContent, colours: colours.size, name: link ? link.download : null,
            bytes: bytes, result: document.getElementById("convert-result").textContent};
  });
}

const trimLines = (text) => text.split("\n").map((line) => line.trimEnd()).join("\n").trim();

await step("the converter's code is fetched only once the panel is used", async () => {
  await page.goto(siteUrl);
  await page.waitForFunction(() => document.body.dataset.program === "running", {timeout: 15000, polling: 50});
  const before = fetched.length;
  const morvaneFetched = () => fetched.slice(before).filter((file) => /morvane|converter/.test(file));
  // The service worker may keep palvoro's files now; never the converter's.
  assert.deepEqual(morvaneFetched(), []);
  await page.focus("#convert-name");
  await until(() => morvaneFetched().includes("/morvane.wasm"), "the converter's code after the panel was used");
});

await step("the public name is checked as it is typed", async () => {
  await page.goto(siteUrl);
  await page.click("#convert-name", {clickCount: 3});
  await page.keyboard.type("mijn plaatje");
  await page.waitForFunction(() => document.getElementById("convert-name-note").textContent.includes("space"),
                             {timeout: 20000, polling: 50});
  assert.equal(await page.$eval("#convert-name", (e) => e.validity.valid), false);
  await page.keyboard.press("Backspace");
  for (let i = 0; i < 7; i++) await page.keyboard.press("Backspace");
  await page.keyboard.type("_plaatje");
  await page.waitForFunction(() => document.getElementById("convert-name-note").textContent === "",
                             {timeout: 5000, polling: 50});
  assert.equal(await page.$eval("#convert-name", (e) => e.value), "mijn_plaatje");
  assert.equal(await page.$eval("#convert-name", (e) => e.validity.valid), true);
});

await step("morvane converts a netpbm PCX to the same .asm as natively", async () => {
  const run = await convert(fixture("picture.pcx"), "Plaatje");
  assert.equal(run.name, "picture.asm", "no download offered: " + run.result);
  const expected = fs.readFileSync(fixture("picture.asm"));
  assert.ok(Buffer.from(run.bytes).equals(expected),
            "the .asm differs from native morvane's (" + run.bytes.length + " against " +
            expected.length + " bytes)");
  assert.equal(trimLines(run.text), trimLines(fs.readFileSync(fixture("picture.txt"), "utf8")));
  assert.ok(run.colours > 1, "the window is shown without its colours");
});

await step("morvane's k option writes the same colour map as natively, under a name of its own", async () => {
  const run = await convert(fixture("picture.pcx"), "Plaatje", true);
  assert.equal(run.name, "picture-kleuren.asm", "no download offered: " + run.result);
  assert.ok(Buffer.from(run.bytes).equals(fs.readFileSync(fixture("colours.asm"))),
            "the colour map differs from native morvane's");
});

await step("the panel offers morvane's syntaxes; each gives native morvane's text, under its own name", async () => {
  await page.goto(siteUrl);
  await page.focus("#convert-name");
  await page.waitForFunction(() => "ready" in document.getElementById("convert").dataset, {timeout: 20000, polling: 50});
  const offered = await page.$$eval("#convert-syntax option", (options) => options.map((o) => o.value));
  assert.deepEqual(offered, ["masm", "nasm", "gas", "c"]);
  for (const [syntax, k, name, native] of [["nasm", false, "picture.asm", "picture.nasm"],
                                           ["c", true, "picture-kleuren.h", "colours.h"],
                                           ["gas", false, "picture.s", "picture.s"]]) {
    const run = await convert(fixture("picture.pcx"), "Plaatje", k, syntax);
    assert.equal(run.name, name, `${syntax}: ` + run.result);
    assert.ok(Buffer.from(run.bytes).equals(fs.readFileSync(fixture(native))), `${syntax}: differs from native morvane's`);
  }
});

await step("the panel offers PNG input exactly when its morvane converts a palette PNG", async () => {
  const run = await convert(fixture("sixteen.png"), "Zestien");
  const offered = await page.evaluate(() => ({
    accept: document.getElementById("convert-file").accept,
    text: document.getElementById("convert-formats").textContent,
  }));
  const converts = run.name === "sixteen.asm";
  assert.equal(offered.accept.includes(".png"), converts, JSON.stringify({offered, result: run.result}));
  assert.equal(offered.text.includes("PNG"), converts);
});

await step("morvane refuses a file that is no picture, with its window and no download", async () => {
  const run = await convert(fixture("notes.txt"), "Plaatje");
  assert.equal(run.name, null, "a download was offered for a refused file");
  assert.equal(trimLines(run.text), trimLines(fs.readFileSync(fixture("notes.out.txt"), "utf8")));
});

// --- offline and updates ----------------------------------------------------------------

await step("a changed site is taken on the visit after the one that found it", async () => {
  const shownRevision = () => page.evaluate(() => document.querySelector("meta[name=site-revision]")?.content ?? "0");
  await page.goto(siteUrl);
  await page.waitForFunction(async () => (await navigator.serviceWorker.getRegistration())?.active?.state === "activated",
                             {timeout: 20000, polling: 100});
  assert.equal(await shownRevision(), "0");
  revision = 2;
  await page.goto(siteUrl);  // from the kept files; the browser finds the new worker
  assert.equal(await shownRevision(), "0", "the page changed under a visit");
  await page.waitForFunction(async () => {
    const names = await caches.keys();
    return names.length === 1 && names[0].endsWith("-2");
  }, {timeout: 20000, polling: 100}).catch(() => {
    throw new Error("the new site's files were never kept, or the old ones never dropped");
  });
  await page.goto(siteUrl);
  assert.equal(await shownRevision(), "2", "the next visit still runs the old site");
  await page.waitForFunction(() => document.body.dataset.program === "running", {timeout: 15000, polling: 50});
});


await step("after a visit the page starts palvoro with the network gone", async () => {
  await page.goto(bareUrl);
  await waitForTitle("online");
  await page.waitForFunction(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return registration?.active?.state === "activated" && navigator.serviceWorker.controller !== null;
  }, {timeout: 20000, polling: 100}).catch(() => {
    throw new Error("no service worker controls the page");
  });
  server.closeAllConnections();
  await new Promise((resolve) => server.close(resolve));
  await page.setOfflineMode(true);
  await page.reload();
  await waitForTitle("offline");
  await page.setOfflineMode(false);
});

await browser.close();
server.close();
fs.rmSync(downloads, {recursive: true, force: true});
fs.rmSync(profile, {recursive: true, force: true});
if (failures.length) {
  console.log(failures.length + " of the browser checks failed");
  process.exit(1);
}
console.log("browser build: all checks passed");
