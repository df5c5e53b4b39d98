// The browser build in a real headless Chromium, driven over the DevTools protocol:
// palvoro's title menu as the native golden picture, draw a line, check the canvas,
// save under a typed name, reload, load the picture through the file browser, check the
// line again; a drag released off the canvas; the screenshot key; leaving with unsaved
// work; Open… and dropped files onto C:; morvane on a PCX made by netpbm and on a file that is
// no picture, against the native morvane's output and files.
//
// node page_test.mjs SITE_URL FIXTURES_DIR GOLDEN_PNG
// FIXTURES_DIR holds picture.pcx, picture.asm and picture.txt (native morvane's file and
// text for it), colours.asm (native morvane's with "k"), notes.txt and notes.out.txt (a file that is no picture, native text) and
// "mijn tekening.lbm" (a red ILBM picture made by netpbm, copied onto C: with Open…).
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";

const [siteUrl, fixtures, goldenPng] = process.argv.slice(2);
if (!siteUrl || !fixtures || !goldenPng) {
  console.error("usage: node page_test.mjs SITE_URL FIXTURES_DIR GOLDEN_PNG");
  process.exit(2);
}
const bareUrl = siteUrl + "?bare";
const fixture = (name) => path.join(fixtures, name);

// Screen spots of the paint program (scale 1, the canvas at the page's top-left).
const kDraw = [145, 300], kLoad = [390, 300], kSave = [510, 300], kMenu = [20, 17];
const kLineTool = [20, 415], kFirstName = [120, 183], kSecondName = [120, 199];
const kRestingPlace = [30, 470];
const palette = (colour) => [40 * colour + 20, 460];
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

async function step(name, body) {
  try {
    await body();
    console.log("ok   " + name);
  } catch (error) {
    failures.push(name);
    console.log("FAIL " + name + "\n     " + String(error.stack || error).split("\n").join("\n     "));
  }
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const page = await browser.newPage();
await page.setViewport({width: 800, height: 600});
page.on("pageerror", (error) => console.log("page error: " + error.message));
const cdp = await page.createCDPSession();
await cdp.send("Browser.setDownloadBehavior", {behavior: "allow", downloadPath: downloads});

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

async function pixel(x, y) {
  return page.evaluate((x, y) => {
    const data = document.getElementById("screen").getContext("2d").getImageData(x, y, 1, 1).data;
    return [data[0], data[1], data[2]];
  }, x, y);
}

async function waitForPixel(x, y, rgb, what) {
  await page.waitForFunction((x, y, rgb) => {
    const d = document.getElementById("screen").getContext("2d").getImageData(x, y, 1, 1).data;
    return d[0] == rgb[0] && d[1] == rgb[1] && d[2] == rgb[2];
  }, {timeout: 10000, polling: 50}, x, y, rgb).catch(() => {
    throw new Error(what + ": pixel (" + x + ", " + y + ") never became " + rgb);
  });
}

// A press held for a moment, as a hand would, then a pause for the program.
async function click([x, y]) {
  await page.mouse.move(x, y);
  await sleep(100);
  await page.mouse.down();
  await sleep(150);
  await page.mouse.up();
  await sleep(400);
}

async function drag([x1, y1], [x2, y2]) {
  await page.mouse.move(x1, y1);
  await sleep(100);
  await page.mouse.down();
  await sleep(150);
  await page.mouse.move(x2, y2, {steps: 12});
  await sleep(250);
  await page.mouse.up();
  await sleep(400);
}

// The pixels of the diagonal that are not blue, and the pixels beside it that are not
// white; the pointer rests away from the picture first.
async function checkLine() {
  await page.mouse.move(...kRestingPlace);
  await sleep(300);
  const result = await page.evaluate((from, to, blue, white) => {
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
  }, kFrom, kTo, kBlue, kWhite);
  assert.equal(result.offCount, 0, "line pixels not blue: " + JSON.stringify(result.off));
  assert.deepEqual(result.beside, [], "pixels beside the line not white");
}

async function waitForTitle(what) {
  await loadGolden();
  await page.waitForFunction(titleShown, {timeout: 15000, polling: 50}).catch(() => {
    throw new Error(what + ": the title menu never matched the golden picture");
  });
}

// --- palvoro ---------------------------------------------------------------------------

await step("palvoro opens on the title menu, pixel for pixel as natively", async () => {
  await page.goto(bareUrl);
  await waitForTitle("first start");
  const box = await page.evaluate(() => {
    const r = document.getElementById("screen").getBoundingClientRect();
    return [r.left, r.top, r.width, r.height];
  });
  assert.deepEqual(box, [0, 0, 640, 480], "?bare shows the canvas at scale 1 in the corner");
});

await step("draw opens the editor and a dragged line is on the canvas", async () => {
  await click(kDraw);
  await waitForPixel(300, 200, kWhite, "draw");
  await click(palette(1));
  await click(kLineTool);
  await drag(kFrom, kTo);
  await checkLine();
});

// The canvas's pixels as they are now (the drawing area only).
async function drawingArea() {
  return page.evaluate(() =>
    Array.from(document.getElementById("screen").getContext("2d").getImageData(56, 0, 584, 424).data));
}

await step("a drag released outside the canvas ends there, as in the window", async () => {
  const before = await drawingArea();
  await page.mouse.move(100, 300);
  await sleep(100);
  await page.mouse.down();
  await sleep(150);
  await page.mouse.move(700, 550, {steps: 12});  // off the canvas, still on the page
  await sleep(250);
  await page.mouse.up();
  await sleep(500);
  const released = await drawingArea();
  let drawn = 0;
  for (let i = 0; i < before.length; i += 4) drawn += released[i + 2] != before[i + 2];
  assert.ok(drawn > 100, "no line drawn for a drag that left the canvas (" + drawn + " pixels)");
  // Back on the canvas with no button held: the line stays where it was released; only
  // the pointer moves.
  await page.mouse.move(300, 100, {steps: 8});
  await sleep(500);
  const after = await drawingArea();
  let moved = 0;
  for (let i = 0; i < after.length; i += 4) moved += after[i + 2] != released[i + 2];
  assert.ok(moved < 400, "the line followed the pointer after the release (" + moved + " pixels)");
});

await step("Ctrl+F5 downloads the screen as a 640 x 480 PNG", async () => {
  await page.keyboard.down("Control");
  await page.keyboard.press("F5");
  await page.keyboard.up("Control");
  let files = [];
  for (let i = 0; i < 50 && files.length == 0; i++) {
    await sleep(100);
    files = fs.readdirSync(downloads).filter((name) => name.endsWith(".png"));
  }
  assert.deepEqual(files, ["palvoro-0001.png"]);
  const png = fs.readFileSync(path.join(downloads, files[0]));
  assert.equal(png.subarray(1, 4).toString(), "PNG");
  assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [640, 480]);
});

await step("leaving the page with an unsaved picture asks first", async () => {
  const asked = new Promise((resolve) => page.once("dialog", resolve));
  // The question blocks the page's script until it is answered.
  const leaving = page.evaluate(() => { location.reload(); }).catch(() => {});
  const dialog = await Promise.race([asked, sleep(5000).then(() => null)]);
  assert.ok(dialog, "the page was left without a question");
  assert.equal(dialog.type(), "beforeunload");
  await dialog.dismiss();  // stay
  await leaving;
  await sleep(500);
  await checkLine();
});

await step("save under a typed name puts the picture in the browser's storage", async () => {
  await click(kMenu);
  await waitForTitle("back at the menu");
  await click(kSave);
  await page.keyboard.type("LIJN.LBM", {delay: 60});
  await page.keyboard.press("Enter");
  // The page lists C: after each save to the browser's storage.
  await page.waitForFunction(() => document.getElementById("pictures").textContent.includes("LIJN.LBM"),
                             {timeout: 10000}).catch(() => {
    throw new Error("LIJN.LBM never appeared in the picture list");
  });
  const size = await page.evaluate(() => document.getElementById("pictures").textContent);
  assert.match(size, /LIJN\.LBM153,738 bytes/);
});

await step("after a reload the file browser loads the picture with the line", async () => {
  await page.reload();
  await waitForTitle("after the reload");
  await click(kLoad);
  await sleep(500);
  await click(kFirstName);
  await waitForPixel(300, 100, kWhite, "the loaded picture");
  await checkLine();
});

await step("Open… copies a long-named picture onto C:, palvoro loads it by its alias", async () => {
  const input = await page.$("#open-input");
  await input.uploadFile(fixture("mijn tekening.lbm"), fixture("notes.txt"));
  await page.waitForFunction(() => document.getElementById("pictures").textContent.includes("mijn tekening.lbm"),
                             {timeout: 10000});
  const status = await page.evaluate(() => document.getElementById("drive-status").textContent);
  assert.match(status, /Not an \.LBM file: notes\.txt/);
  await click(kMenu);
  await waitForTitle("back at the menu");
  await click(kLoad);
  await sleep(500);
  await click(kSecondName);  // LIJN.LBM, then MIJNTE~1.LBM
  await waitForPixel(300, 100, kRed, "the copied picture");
});

await step("a dropped .LBM file lands on C:", async () => {
  await page.evaluate(() => {
    const data = new DataTransfer();
    data.items.add(new File([new Uint8Array(40)], "DROPPED.LBM"));
    document.body.dispatchEvent(new DragEvent("drop", {dataTransfer: data, bubbles: true, cancelable: true}));
  });
  await page.waitForFunction(() => document.getElementById("pictures").textContent.includes("DROPPED.LBM40 bytes"),
                             {timeout: 10000});
});

// --- morvane ---------------------------------------------------------------------------

// Runs the converter panel on `file` and returns the panel's text, whether it offers a
// download, and the downloaded bytes.
async function convert(file, publicName, colourMap = false) {
  await page.goto(siteUrl);
  const input = await page.$("#convert-file");
  await input.uploadFile(file);
  await page.$eval("#convert-name", (element, name) => { element.value = name; }, publicName);
  await page.$eval("#convert-k", (element, k) => { element.checked = k; }, colourMap);
  await page.click("#convert-button");
  await page.waitForFunction(() => {
    const result = document.getElementById("convert-result").textContent;
    return result != "" && result != "Converting…";
  }, {timeout: 20000}).catch(() => {});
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

await step("morvane's k option writes the same colour map as natively", async () => {
  const run = await convert(fixture("picture.pcx"), "Plaatje", true);
  assert.equal(run.name, "picture.asm", "no download offered: " + run.result);
  assert.ok(Buffer.from(run.bytes).equals(fs.readFileSync(fixture("colours.asm"))),
            "the colour map differs from native morvane's");
});

await step("morvane refuses a file that is no picture, with its window and no download", async () => {
  const run = await convert(fixture("notes.txt"), "Plaatje");
  assert.equal(run.name, null, "a download was offered for a refused file");
  assert.equal(trimLines(run.text), trimLines(fs.readFileSync(fixture("notes.out.txt"), "utf8")));
});

await browser.close();
fs.rmSync(downloads, {recursive: true, force: true});
fs.rmSync(profile, {recursive: true, force: true});
if (failures.length) {
  console.log(failures.length + " of the browser checks failed");
  process.exit(1);
}
console.log("browser build: all checks passed");
