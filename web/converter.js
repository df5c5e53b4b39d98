// The morvane panel: the converter's own command-line entry, run in a fresh module for
// each conversion. Loaded with the converter's code the first time the panel is used.
import createMorvane from "./morvane.js";

// The converter's text screen, with the terminal colours of its console output.
function showTerminalText(pre, text) {
  pre.textContent = "";
  let foreground = 7, background = 0;
  const append = (piece) => {
    if (piece) pre.append(Object.assign(document.createElement("span"), {className: `f${foreground} b${background}`, textContent: piece}));
  };
  let at = 0;
  for (const match of text.matchAll(/\x1b\[([0-9;]*)m/g)) {
    append(text.slice(at, match.index));
    at = match.index + match[0].length;
    for (const part of match[1].split(";")) {
      const n = Number(part || 0);
      if (n === 0) [foreground, background] = [7, 0];
      else if (n >= 30 && n <= 37) foreground = n - 30;
      else if (n >= 90 && n <= 97) foreground = n - 90 + 8;
      else if (n >= 40 && n <= 47) background = n - 40;
    }
  }
  append(text.slice(at));
}

// One run of morvane with `args`: its exit code, its text, and the files it left in /out.
async function runMorvane(args, input) {
  const lines = [];
  const morvane = await createMorvane({print: (line) => lines.push(line), printErr: (line) => lines.push(line)});
  const FS = morvane.FS;
  FS.mkdir("/in");
  FS.mkdir("/out");
  if (input) FS.writeFile(`/in/${input.name}`, input.bytes);
  const code = morvane.callMain(args);
  const read = (name) => {
    try {
      return FS.readFile(`/out/${name}`);
    } catch {
      return null;
    }
  };
  return {code, text: lines.join("\n"), read};
}

// A palette PNG of 8 x 1 pixels (written by netpbm's pnmtopng), to ask morvane whether it
// reads PNG: its --help names the format even where a build cannot read it.
const kProbePng = "iVBORw0KGgoAAAANSUhEUgAAAAgAAAABAQMAAADZzn0AAAAAA1BMVEUAAKqReXcsAAAACklEQVQImWNgAAAAAgAB9HFkpgAAAABJRU5ErkJggg==";

// What this morvane offers: the output syntaxes its --help lists (the first is the
// default), and whether it converts a PNG.
async function offers() {
  const {text} = await runMorvane(["--help"]);
  const syntaxes = text.match(/--syntax[ =]+([a-z0-9]+(?:\|[a-z0-9]+)+)/i)?.[1].split("|") ?? [];
  const probe = Uint8Array.from(atob(kProbePng), (c) => c.charCodeAt(0));
  const {code} = await runMorvane(["/in/probe.png", "/out/probe.asm", "probe"], {name: "probe.png", bytes: probe});
  return {syntaxes, png: code === 0};
}

// The file name each syntax's output gets.
const kExtension = {c: ".h", gas: ".s"};

export async function startConverter(panel) {
  const form = panel.querySelector("#convert-form");
  const fileInput = panel.querySelector("#convert-file");
  const nameInput = panel.querySelector("#convert-name");
  const nameNote = panel.querySelector("#convert-name-note");
  const colourMap = panel.querySelector("#convert-k");
  const syntaxRow = panel.querySelector("#convert-syntax-row");
  const syntax = panel.querySelector("#convert-syntax");
  const pre = panel.querySelector("#convert-output");
  const result = panel.querySelector("#convert-result");

  const {syntaxes, png} = await offers();
  syntax.replaceChildren(...syntaxes.map((s) => Object.assign(document.createElement("option"), {value: s, textContent: s})));
  syntaxRow.hidden = syntaxes.length === 0;
  fileInput.accept = png ? ".lbm,.iff,.pcx,.png" : ".lbm,.iff,.pcx";
  panel.querySelector("#convert-formats").textContent = png ? "ILBM, PCX or palette PNG" : "ILBM or PCX";

  const checkName = () => {
    const why = nameRefusal(nameInput.value, colourMap.checked);
    nameInput.setCustomValidity(why);
    nameNote.textContent = why;
    return !why;
  };
  nameInput.addEventListener("input", checkName);
  colourMap.addEventListener("change", checkName);
  checkName();

  let lastUrl = null;
  form.addEventListener("submit", async (e) => {
    e.preventDefault();
    const file = fileInput.files[0];
    if (!file || !checkName()) return;
    if (lastUrl) URL.revokeObjectURL(lastUrl);
    lastUrl = null;
    result.textContent = "Converting…";
    try {
      // The converter's command line splits words at spaces, as DOS does.
      const inputName = file.name.replace(/[\s/\\]/g, "_") || "picture";
      const chosen = syntaxRow.hidden ? "" : syntax.value;
      const outputName = stem(inputName) + (colourMap.checked ? "-kleuren" : "") + (kExtension[chosen] ?? ".asm");
      const args = chosen ? ["--syntax", chosen] : [];
      args.push(`/in/${inputName}`, `/out/${outputName}`, nameInput.value);
      if (colourMap.checked) args.push("k");
      const run = await runMorvane(args, {name: inputName, bytes: new Uint8Array(await file.arrayBuffer())});
      showTerminalText(pre, run.text);
      const output = run.read(outputName);
      result.textContent = "";
      if (run.code === 0 && output) {
        lastUrl = URL.createObjectURL(new Blob([output], {type: "text/plain"}));
        const link = Object.assign(document.createElement("a"), {id: "convert-download", href: lastUrl, download: outputName, textContent: `Download ${outputName}`});
        result.append(link, ` (${output.length.toLocaleString("en")} bytes)`);
      }
    } catch (error) {
      result.textContent = `morvane could not run: ${error.message}`;
    }
  });
}

const stem = (name) => name.replace(/\.[^.]*$/, "");

// The DOS command tail holds 126 characters: the two file words (C:\NAME.EXT and the
// output's D:\MV000000.TMP, 15 each) and the spaces before each word leave the rest.
const kLongestName = 126 - 3 * 1 - 2 * 15;

// Why morvane would refuse this public name, or "" when it is good: a name an assembler
// takes (letters, digits, _ $ @ ?, not starting with a digit) that fits the command tail.
export function nameRefusal(name, colourMap) {
  if (name === "") return "The public name is empty.";
  const bad = name.match(/[^A-Za-z0-9_$@?]/u)?.[0];
  if (bad) return `The public name cannot hold ${bad === " " ? "a space" : `“${bad}”`}: letters, digits, _ $ @ ? only.`;
  if (/^[0-9]/.test(name)) return "The public name cannot start with a digit.";
  const longest = kLongestName - (colourMap ? 2 : 0);
  if (name.length > longest) return `The public name is ${name.length} characters long, at most ${longest} fit.`;
  return "";
}
