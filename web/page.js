// The page around the two programs: palvoro's canvas and its room, the list of the
// pictures on drive C: (kept in the browser), copying pictures onto C:, and the
// morvane panel. Plain script, no framework; works from any static file server.
"use strict";

(function () {
  const bare = document.documentElement.classList.contains("bare");
  const canvas = document.getElementById("screen");
  const statusLine = document.getElementById("status");
  let palvoro = null;       // the module, once it runs
  let driveFolder = null;   // drive C: in palvoro's file system

  function say(element, text) {
    element.textContent = text;
  }

  // --- the screen ------------------------------------------------------------------

  // The room the canvas may take; palvoro's host makes it the largest whole multiple
  // of 640 x 480 that fits (scale 1 with ?bare).
  function canvasRoom() {
    if (bare) return [640, 480];
    return [document.getElementById("screen-box").clientWidth, window.innerHeight - 40];
  }

  // --- palvoro -----------------------------------------------------------------------

  function loadScript(src) {
    return new Promise(function (resolve, reject) {
      const script = document.createElement("script");
      script.src = src;
      script.onload = resolve;
      script.onerror = function () { reject(new Error("cannot load " + src)); };
      document.head.appendChild(script);
    });
  }

  function startPalvoro() {
    loadScript("palvoro.js").then(function () {
      // The options become the module itself; its callbacks run before the promise
      // below settles (the program starts during instantiation).
      palvoro = {
        canvas: canvas,
        canvasRoom: canvasRoom,
        print: function (line) { console.log(line); },
        printErr: function (line) { console.warn(line); },
        onStorageReady: function (folder, persistent) {
          driveFolder = folder;
          if (!persistent) {
            say(document.getElementById("drive-status"),
                "This browser keeps no storage for the page: pictures last until it is closed.");
          }
          listPictures();
        },
        onStorageSaved: function (error) {
          if (error) say(document.getElementById("drive-status"), "Saving drive C: failed: " + error);
          listPictures();
        },
        onProgramStarted: function () {
          say(statusLine, "");
          document.body.dataset.program = "running";
        },
        onProgramEnded: function (code) {
          say(statusLine, "palvoro has ended" + (code ? " (return code " + code + ")" : "") +
              ". Click the screen or press a key to start it again.");
          document.body.dataset.program = "ended";
        },
      };
      return createPalvoro(palvoro);
    }).then(function () {
      canvas.focus();
    }).catch(function (error) {
      say(statusLine, "palvoro could not start: " + error.message);
    });
  }

  // Leaving (closing, reloading) while the picture has unsaved changes asks first, as
  // closing palvoro's window does.
  window.addEventListener("beforeunload", function (e) {
    if (palvoro && palvoro.unsavedWork) {
      e.preventDefault();
      e.returnValue = "";
    }
  });

  // --- drive C: ------------------------------------------------------------------------

  const isPicture = function (name) { return /\.lbm$/i.test(name); };
  let links = [];

  function listPictures() {
    if (!palvoro || !driveFolder) return;
    const FS = palvoro.FS;
    const list = document.getElementById("pictures");
    links.forEach(URL.revokeObjectURL);
    links = [];
    list.textContent = "";
    const names = FS.readdir(driveFolder).filter(function (name) {
      return isPicture(name) && FS.isFile(FS.stat(driveFolder + "/" + name).mode);
    }).sort();
    for (const name of names) {
      const data = FS.readFile(driveFolder + "/" + name);
      const url = URL.createObjectURL(new Blob([data], {type: "application/octet-stream"}));
      links.push(url);
      const item = document.createElement("li");
      const link = document.createElement("a");
      link.href = url;
      link.download = name;
      link.textContent = name;
      const size = document.createElement("span");
      size.className = "size";
      size.textContent = data.length.toLocaleString("en") + " bytes";
      item.append(link, size);
      list.appendChild(item);
    }
    if (names.length == 0) {
      const item = document.createElement("li");
      item.className = "empty";
      item.textContent = "No pictures yet.";
      list.appendChild(item);
    }
  }

  // Copies the user's .LBM files onto C: under their own names (DOS shows long names
  // under a short alias) and saves the drive.
  async function copyOntoDrive(files) {
    const driveStatus = document.getElementById("drive-status");
    if (!palvoro || !driveFolder) {
      say(driveStatus, "palvoro is not running yet.");
      return;
    }
    const FS = palvoro.FS;
    const copied = [], refused = [];
    for (const file of files) {
      if (!isPicture(file.name) || file.name.includes("/")) {
        refused.push(file.name);
        continue;
      }
      const path = driveFolder + "/" + file.name;
      let exists = true;
      try { FS.stat(path); } catch (error) { exists = false; }
      if (exists && !window.confirm(file.name + " is on drive C: already. Replace it?")) continue;
      FS.writeFile(path, new Uint8Array(await file.arrayBuffer()));
      copied.push(file.name);
    }
    let text = copied.length ? "Copied onto C: " + copied.join(", ") + "." : "";
    if (refused.length) text += (text ? " " : "") + "Not an .LBM file: " + refused.join(", ") + ".";
    say(driveStatus, text);
    if (copied.length) palvoro.saveStorage();
    listPictures();
  }

  const openInput = document.getElementById("open-input");
  document.getElementById("open").addEventListener("click", function () { openInput.click(); });
  openInput.addEventListener("change", function () {
    copyOntoDrive(Array.from(openInput.files));
    openInput.value = "";
  });

  function draggingFiles(e) {
    return e.dataTransfer && Array.from(e.dataTransfer.types).includes("Files");
  }
  document.addEventListener("dragover", function (e) {
    if (!draggingFiles(e)) return;
    e.preventDefault();
    e.dataTransfer.dropEffect = "copy";
    document.body.classList.add("dropping");
  });
  document.addEventListener("dragleave", function (e) {
    if (!e.relatedTarget) document.body.classList.remove("dropping");
  });
  document.addEventListener("drop", function (e) {
    document.body.classList.remove("dropping");
    if (!draggingFiles(e)) return;
    e.preventDefault();
    // A picture dropped on the converter panel is for the converter.
    if (e.target.closest && e.target.closest("#convert")) {
      document.getElementById("convert-file").files = e.dataTransfer.files;
      return;
    }
    copyOntoDrive(Array.from(e.dataTransfer.files));
  });

  // --- morvane ------------------------------------------------------------------------

  // The converter's text screen, with the terminal colours of its console output.
  function showTerminalText(pre, text) {
    pre.textContent = "";
    let foreground = 7, background = 0;
    const pattern = /\x1b\[([0-9;]*)m/g;
    let at = 0, match;
    function append(piece) {
      if (!piece) return;
      const span = document.createElement("span");
      span.className = "f" + foreground + " b" + background;
      span.textContent = piece;
      pre.appendChild(span);
    }
    while ((match = pattern.exec(text)) !== null) {
      append(text.slice(at, match.index));
      at = pattern.lastIndex;
      for (const part of match[1].split(";")) {
        const n = Number(part || 0);
        if (n == 0) { foreground = 7; background = 0; }
        else if (n >= 30 && n <= 37) foreground = n - 30;
        else if (n >= 90 && n <= 97) foreground = n - 90 + 8;
        else if (n >= 40 && n <= 47) background = n - 40;
      }
    }
    append(text.slice(at));
  }

  let morvaneLoaded = null;
  let lastAsm = null;

  async function convert(e) {
    e.preventDefault();
    const file = document.getElementById("convert-file").files[0];
    const publicName = document.getElementById("convert-name").value;
    const colourMap = document.getElementById("convert-k").checked;
    const pre = document.getElementById("convert-output");
    const result = document.getElementById("convert-result");
    if (!file) return;
    if (lastAsm) URL.revokeObjectURL(lastAsm);
    lastAsm = null;
    say(result, "Converting…");
    try {
      if (!morvaneLoaded) morvaneLoaded = loadScript("morvane.js");
      await morvaneLoaded;
      const lines = [];
      const morvane = await createMorvane({
        print: function (line) { lines.push(line); },
        printErr: function (line) { lines.push(line); },
      });
      const FS = morvane.FS;
      // The converter's command line splits words at spaces, as DOS does.
      const inputName = file.name.replace(/[\s\/\\]/g, "_") || "picture";
      const outputName = inputName.replace(/\.[^.]*$/, "") + ".asm";
      FS.mkdir("/in");
      FS.mkdir("/out");
      FS.writeFile("/in/" + inputName, new Uint8Array(await file.arrayBuffer()));
      const args = ["/in/" + inputName, "/out/" + outputName, publicName];
      if (colourMap) args.push("k");
      const code = morvane.callMain(args);
      showTerminalText(pre, lines.join("\n"));
      let output = null;
      try { output = FS.readFile("/out/" + outputName); } catch (error) { output = null; }
      result.textContent = "";
      if (code == 0 && output) {
        lastAsm = URL.createObjectURL(new Blob([output], {type: "text/plain"}));
        const link = document.createElement("a");
        link.id = "convert-download";
        link.href = lastAsm;
        link.download = outputName;
        link.textContent = "Download " + outputName;
        result.append(link, " (" + output.length.toLocaleString("en") + " bytes)");
      }
    } catch (error) {
      say(result, "morvane could not run: " + error.message);
    }
  }
  document.getElementById("convert-form").addEventListener("submit", convert);

  startPalvoro();
})();
