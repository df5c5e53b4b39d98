// Drive C: as a small file manager: palvoro's pictures in the browser's storage, each to
// download as .LBM or PNG or to delete; pictures dropped or opened onto it (an .LBM as it
// is, a PNG of at most 16 colours as an .LBM); and the drawings palvoro kept when they
// were thrown away, each to download.
import {kMaxIlbmBytes, palvoroRefusal, readIlbm, toRgba, writeIlbm} from "./ilbm.js";

const isPicture = (name) => /\.lbm$/i.test(name);
const isPng = (name) => /\.png$/i.test(name);
const stem = (name) => name.replace(/\.[^.]*$/, "");

// A PNG larger than this is no 16-colour 640 x 480 picture worth reading.
const kMaxPngBytes = 8 << 20;

// Why palvoro could never reach a file of this name on C:, or "" when it can. Any other
// name gets a short alias (LONGNA~1.LBM) from the DOS layer.
export function nameRefusal(name) {
  // eslint-disable-next-line no-control-regex
  if (/[\x00-\x1f\x7f]/.test(name)) return "its name holds a control character, which no DOS name can stand for";
  if (/[\/\\]/.test(name)) return "its name holds a slash, which no DOS name can stand for";
  if (name.startsWith(".")) return "its name starts with a dot, so DOS keeps it hidden";
  if (new TextEncoder().encode(name).length > 255) return "its name is longer than a folder can hold";
  return "";
}

function element(tag, properties = {}, ...children) {
  const e = document.createElement(tag);
  Object.assign(e, properties);
  e.append(...children);
  return e;
}

function offerDownload(blob, name) {
  const url = URL.createObjectURL(blob);
  const link = element("a", {href: url, download: name});
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

export class Drive {
  #module = null;
  #folder = null;
  #history = null;
  #links = [];

  constructor({list, status, historySection, historyList}) {
    this.list = list;
    this.status = status;
    this.historySection = historySection;
    this.historyList = historyList;
    list.addEventListener("click", (e) => this.#act(e));
  }

  // palvoro's module and where drive C: and the kept drawings are in its file system.
  attach(module, folder, historyFolder) {
    this.#module = module;
    this.#folder = folder;
    this.#history = historyFolder;
    this.refresh();
  }

  say(text) {
    this.status.textContent = text;
  }

  #files(folder, wanted) {
    const FS = this.#module.FS;
    let names;
    try {
      names = FS.readdir(folder);
    } catch {
      return null;  // no such folder (yet)
    }
    return names.filter((name) => wanted(name) && FS.isFile(FS.stat(`${folder}/${name}`).mode)).sort();
  }

  // The kept drawings, newest first. Their names start with why they were kept, so the
  // time comes from the stamp in the name (then the file's own time, for copies made in
  // the same second); a name starting with a dot is a copy still being written.
  #kept() {
    const FS = this.#module.FS;
    const names = this.#files(this.#history, (name) => !name.startsWith("."));
    if (!names) return null;
    const when = new Map(names.map((name) => [name, {
      stamp: /-(\d{8}-\d{6})(?:[-.]|$)/.exec(name)?.[1] ?? "",
      time: FS.stat(`${this.#history}/${name}`).mtime.getTime(),
    }]));
    const newer = (a, b) => (a < b ? 1 : a > b ? -1 : 0);
    return names.sort((a, b) => newer(when.get(a).stamp, when.get(b).stamp) ||
                                newer(when.get(a).time, when.get(b).time) || newer(a, b));
  }

  #item(folder, name) {
    const data = this.#module.FS.readFile(`${folder}/${name}`);
    const url = URL.createObjectURL(new Blob([data], {type: "application/octet-stream"}));
    this.#links.push(url);
    const size = element("span", {className: "size", textContent: `${data.length.toLocaleString("en")} bytes`});
    return element("li", {}, element("a", {href: url, download: name, textContent: name}), size);
  }

  refresh() {
    if (!this.#module) return;
    this.#links.forEach((url) => URL.revokeObjectURL(url));
    this.#links = [];
    const names = this.#files(this.#folder, isPicture) ?? [];
    this.list.replaceChildren(...names.map((name) => {
      const item = this.#item(this.#folder, name);
      item.dataset.name = name;
      item.append(
          element("button", {type: "button", className: "png", textContent: "PNG",
                             title: `Download ${name} as a PNG`}),
          " ",
          element("button", {type: "button", className: "delete", textContent: "Delete",
                             title: `Delete ${name} from drive C:`}));
      return item;
    }));
    if (names.length === 0) this.list.append(element("li", {className: "empty", textContent: "No pictures yet."}));

    const kept = this.#history ? this.#kept() : null;
    this.historySection.hidden = !kept?.length;
    this.historyList.replaceChildren(...(kept ?? []).map((name) => this.#item(this.#history, name)));
  }

  async #act(e) {
    const button = e.target.closest("button");
    const name = button?.closest("li")?.dataset.name;
    if (!name) return;
    if (button.classList.contains("png")) await this.#downloadPng(name);
    if (button.classList.contains("delete")) this.#delete(name);
  }

  async #downloadPng(name) {
    try {
      const picture = readIlbm(this.#module.FS.readFile(`${this.#folder}/${name}`));
      const canvas = new OffscreenCanvas(picture.width, picture.height);
      canvas.getContext("2d").putImageData(new ImageData(toRgba(picture), picture.width, picture.height), 0, 0);
      offerDownload(await canvas.convertToBlob({type: "image/png"}), `${stem(name)}.png`);
    } catch (error) {
      this.say(`${name} cannot be shown as a PNG: ${error.message}.`);
    }
  }

  #delete(name) {
    if (!window.confirm(`Delete ${name} from drive C:? It cannot be brought back.`)) return;
    try {
      this.#module.FS.unlink(`${this.#folder}/${name}`);
      this.say(`${name} is deleted.`);
    } catch (error) {
      this.say(`${name} could not be deleted: ${error.message}.`);
    }
    this.#module.saveStorage();
    this.refresh();
  }

  // The name on C: that DOS takes for `name` (names match without regard to case), if any.
  #existing(name) {
    const lower = name.toLowerCase();
    return this.#module.FS.readdir(this.#folder).find((other) => other.toLowerCase() === lower);
  }

  // What goes onto C: for `file`: [name, bytes], or throws with the reason it cannot.
  async #prepare(file) {
    const refusal = nameRefusal(file.name);
    if (refusal) throw new Error(refusal);
    if (isPicture(file.name)) {
      if (file.size >= kMaxIlbmBytes) throw new Error("it is larger than the 1 MB palvoro reads");
      const bytes = new Uint8Array(await file.arrayBuffer());
      const why = palvoroRefusal(bytes);
      if (why) throw new Error(why);
      return [file.name, bytes];
    }
    if (isPng(file.name) || file.type === "image/png") {
      if (file.size > kMaxPngBytes) throw new Error("it is far too large for a 640 × 480 picture of 16 colours");
      const {pictureFromFile} = await import("./picture_import.js");
      return [`${stem(file.name)}.LBM`, writeIlbm(await pictureFromFile(file))];
    }
    throw new Error("it is no .LBM picture and no PNG");
  }

  // Copies the user's pictures onto C: under their own names (DOS shows a long name under
  // a short alias), a PNG as an .LBM, and saves the drive.
  async add(files) {
    if (!this.#module) {
      this.say("palvoro is not running yet.");
      return;
    }
    const copied = [], refused = [];
    for (const file of files) {
      let name, bytes;
      try {
        [name, bytes] = await this.#prepare(file);
      } catch (error) {
        refused.push(`${file.name} is refused: ${error.message}.`);
        continue;
      }
      // A name DOS already knows in another case replaces that file, under its own name.
      const existing = this.#existing(name);
      if (existing && !window.confirm(`${existing} is on drive C: already. Replace it?`)) continue;
      this.#module.FS.writeFile(`${this.#folder}/${existing ?? name}`, bytes);
      copied.push(existing ?? name);
    }
    const copiedText = copied.length ? `Copied onto C: ${copied.join(", ")}.` : "";
    this.say([copiedText, ...refused].filter(Boolean).join(" "));
    if (copied.length) this.#module.saveStorage();
    this.refresh();
  }
}
