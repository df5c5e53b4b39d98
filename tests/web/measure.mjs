// Measures the browser build in headless Chromium (figures for a report, not a test):
// - when palvoro's title menu is on the canvas, in milliseconds after the page started
//   loading (performance.now() at the first animation frame whose canvas matches the
//   golden title menu, the pointer aside), for a first load and for later ones;
// - the bytes fetched from the network before the title menu was on screen on the first
//   visit (what the files the page had loaded by then took on the wire);
// - the processor time of Chromium's renderer processes while the page sits idle on
//   the title menu and in the editor, as a share of one core.
//
// node measure.mjs SITE_URL GOLDEN_PNG [RUNS] [IDLE_SECONDS]
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";

const [siteUrl, goldenPng, runsArg, idleArg] = process.argv.slice(2);
if (!siteUrl || !goldenPng) {
  console.error("usage: node measure.mjs SITE_URL GOLDEN_PNG [RUNS] [IDLE_SECONDS]");
  process.exit(2);
}
const runs = Number(runsArg || 5);
const idleSeconds = Number(idleArg || 30);
const golden = fs.readFileSync(goldenPng).toString("base64");
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Watches every animation frame from the start of the document on.
const watcher = `(() => {
  const bytes = Uint8Array.from(atob("${golden}"), (c) => c.charCodeAt(0));
  let golden = null;
  createImageBitmap(new Blob([bytes], {type: "image/png"})).then((bitmap) => {
    const canvas = new OffscreenCanvas(640, 480);
    const context = canvas.getContext("2d");
    context.drawImage(bitmap, 0, 0);
    golden = context.getImageData(0, 0, 640, 480).data;
  });
  function check() {
    const screen = document.getElementById("screen");
    if (golden && screen && screen.width == 640 && screen.height == 480) {
      const now = screen.getContext("2d").getImageData(0, 0, 640, 480).data;
      let left = 640, right = -1, top = 480, bottom = -1;
      for (let i = 0; i < now.length; i += 4) {
        if (now[i] != golden[i] || now[i + 1] != golden[i + 1] || now[i + 2] != golden[i + 2]) {
          const x = (i / 4) % 640, y = Math.floor(i / 4 / 640);
          left = Math.min(left, x), right = Math.max(right, x);
          top = Math.min(top, y), bottom = Math.max(bottom, y);
        }
      }
      if (right < 0 || (right - left < 11 && bottom - top < 17)) {
        window.titleShownAt = performance.now();
        window.titleFiles = [performance.getEntriesByType("navigation")[0].name,
                             ...performance.getEntriesByType("resource").map((entry) => entry.name)];
        return;
      }
    }
    requestAnimationFrame(check);
  }
  requestAnimationFrame(check);
})();`;

function cpuSeconds(pid) {
  try {
    const fields = fs.readFileSync(`/proc/${pid}/stat`, "utf8").split(") ")[1].split(" ");
    return (Number(fields[11]) + Number(fields[12])) / 100;  // utime + stime, in ticks of 10 ms
  } catch {
    return 0;
  }
}

// This Chromium's processes (its profile folder is on every command line), by their
// --type. Chromium rewrites its command line as one string.
function processes(profile) {
  const all = [];
  for (const entry of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const cmdline = fs.readFileSync(`/proc/${entry}/cmdline`, "utf8").replace(/\0/g, " ");
      if (!cmdline.includes(profile)) continue;
      const type = (cmdline.match(/--type=(\S+)/) || [null, "browser"])[1];
      all.push({pid: Number(entry), type});
    } catch {
      // gone meanwhile
    }
  }
  return all;
}

// The processor share of each renderer (the busiest is the page's) and of the other
// processes by type, while nothing happens for idleSeconds.
async function idleShare(profile, what) {
  const pids = processes(profile);
  const before = pids.map((p) => cpuSeconds(p.pid));
  const start = process.hrtime.bigint();
  await sleep(idleSeconds * 1000);
  const wall = Number(process.hrtime.bigint() - start) / 1e9;
  const percent = (cpu) => (100 * cpu / wall).toFixed(2) + " %";
  const renderers = [], others = {};
  pids.forEach((p, i) => {
    const cpu = cpuSeconds(p.pid) - before[i];
    if (p.type == "renderer") renderers.push(cpu);
    else others[p.type] = (others[p.type] || 0) + cpu;
  });
  renderers.sort((a, b) => b - a);
  console.log(`idle ${what} over ${wall.toFixed(0)} s, share of one core: busiest renderer ` +
              `${percent(renderers[0] || 0)} (all ${renderers.length} renderers ` +
              `${percent(renderers.reduce((a, b) => a + b, 0))}); ` +
              Object.entries(others).map(([type, cpu]) => type + " " + percent(cpu)).join(", "));
}

const profile = fs.mkdtempSync(path.join(os.tmpdir(), "palvoro-measure-"));
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
  headless: true,
  userDataDir: profile,
  args: ["--no-sandbox", "--disable-gpu"],
});
const page = await browser.newPage();
await page.setViewport({width: 800, height: 600});
await page.evaluateOnNewDocument(watcher);
// The bytes each request took on the wire, by URL (the first visit's).
const cdp = await page.createCDPSession();
await cdp.send("Network.enable");
const urls = new Map(), wire = new Map();
cdp.on("Network.requestWillBeSent", (e) => urls.set(e.requestId, e.request.url));
cdp.on("Network.loadingFinished", (e) => {
  const url = urls.get(e.requestId);
  if (url && !wire.has(url)) wire.set(url, e.encodedDataLength);
});

const times = [];
let firstFiles = [];
for (let run = 0; run < runs; run++) {
  await page.goto(siteUrl);
  await page.waitForFunction(() => window.titleShownAt !== undefined, {timeout: 30000, polling: 50});
  times.push(await page.evaluate(() => window.titleShownAt));
  if (run === 0) firstFiles = await page.evaluate(() => window.titleFiles);
  // Let what the page does after the title menu (keeping its files) finish before the next.
  await sleep(1500);
}
const fetchedBytes = firstFiles.reduce((sum, url) => sum + (wire.get(url) ?? 0), 0);
console.log(`first visit: ${fetchedBytes} bytes fetched before the title menu was on screen, in ` +
            `${firstFiles.length} files (${firstFiles.map((url) => url.replace(siteUrl, "")).join(", ")})`);
const later = times.slice(1).sort((a, b) => a - b);
console.log(`title menu on screen after: first load ${times[0].toFixed(0)} ms; later loads ` +
            `median ${later.length ? later[Math.floor(later.length / 2)].toFixed(0) : "-"} ms ` +
            `(${times.map((t) => t.toFixed(0)).join(", ")})`);
const sizes = ["palvoro.js", "palvoro.wasm", "morvane.js", "morvane.wasm"].map(async (name) => {
  const response = await fetch(siteUrl + name);
  return [name, (await response.arrayBuffer()).byteLength];
});
const sized = await Promise.all(sizes);
console.log("sizes: " + sized.map(([n, b]) => n + " " + b).join(", ") + "; total " +
            sized.reduce((sum, [, b]) => sum + b, 0) + " bytes");

await sleep(2000);
await idleShare(profile, "on the title menu");
// The editor: press draw and let go.
await page.mouse.move(145, 300);
await page.mouse.down();
await sleep(150);
await page.mouse.up();
await sleep(2000);
await idleShare(profile, "in the editor");

await browser.close();
fs.rmSync(profile, {recursive: true, force: true});
