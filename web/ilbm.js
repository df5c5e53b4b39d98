// ILBM pictures on the page's side: reading one into colour indices and a colour map
// (for a PNG download; any plane count, ByteRun1 or none, a mask plane skipped), the
// checks palvoro's reader makes, and writing the form palvoro reads (four planes,
// uncompressed, a colour map of 16).

// The largest file palvoro's reader takes (one DOS block counted in paragraphs).
export const kMaxIlbmBytes = 1048560;
export const kMaxWidth = 640;
export const kMaxHeight = 480;

const tag = (bytes, at) => String.fromCharCode(...bytes.subarray(at, at + 4));

// The chunks of a FORM ILBM as {BMHD, CMAP, BODY} byte views (the first of each), or a
// reason it is none.
function chunks(bytes) {
  if (bytes.length < 12 || tag(bytes, 0) !== "FORM" || tag(bytes, 8) !== "ILBM") {
    return {refusal: "it is no ILBM picture"};
  }
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const end = Math.min(bytes.length, 8 + view.getUint32(4));
  const found = {};
  for (let at = 12; at + 8 <= end;) {
    const name = tag(bytes, at), length = view.getUint32(at + 4);
    if (at + 8 + length > end) return {refusal: "the file is cut short"};
    if (!(name in found)) found[name] = bytes.subarray(at + 8, at + 8 + length);
    at += 8 + length + (length & 1);
  }
  if (!found.BMHD || found.BMHD.length < 20 || !found.BODY) return {refusal: "it is no ILBM picture"};
  return found;
}

function header(bmhd) {
  const view = new DataView(bmhd.buffer, bmhd.byteOffset, bmhd.byteLength);
  return {width: view.getUint16(0), height: view.getUint16(2), planes: bmhd[8], masking: bmhd[9],
          compression: bmhd[10]};
}

// Why palvoro can never load these bytes, or "" when it can (its reader's checks).
export function palvoroRefusal(bytes) {
  if (bytes.length >= kMaxIlbmBytes) return "it is larger than the 1 MB palvoro reads";
  const found = chunks(bytes);
  if (found.refusal) return found.refusal;
  const h = header(found.BMHD);
  if (h.compression !== 0) return "it is compressed, and palvoro reads uncompressed pictures only";
  if (h.planes !== 4) return `it has ${2 ** h.planes} colours, and palvoro takes 16`;
  if (h.width > kMaxWidth || h.height > kMaxHeight) {
    return `it is ${h.width} × ${h.height}, larger than palvoro's ${kMaxWidth} × ${kMaxHeight}`;
  }
  return "";
}

// ByteRun1: n >= 0 copies n + 1 bytes, n < 0 (not -128) repeats the next byte 1 - n times.
function unpackRow(source, at, row) {
  for (let filled = 0; filled < row.length;) {
    if (at >= source.length) throw new Error("the picture data is cut short");
    const n = (source[at++] << 24) >> 24;
    if (n >= 0) {
      row.set(source.subarray(at, at + n + 1).subarray(0, row.length - filled), filled);
      filled += n + 1;
      at += n + 1;
    } else if (n !== -128) {
      row.fill(source[at++], filled, Math.min(row.length, filled + 1 - n));
      filled += 1 - n;
    }
  }
  return at;
}

// {width, height, indices (one byte a pixel), colours ([r, g, b] of 0-255, as the
// colour map gives them)}; throws with a reason for what it cannot read.
export function readIlbm(bytes) {
  const found = chunks(bytes);
  if (found.refusal) throw new Error(found.refusal);
  const {width, height, planes, masking, compression} = header(found.BMHD);
  if (planes < 1 || planes > 8 || compression > 1) throw new Error("the picture's form is unknown");
  const rowBytes = ((width + 15) >> 4) << 1;
  const stored = planes + (masking === 1 ? 1 : 0);
  const indices = new Uint8Array(width * height);
  const row = new Uint8Array(rowBytes);
  let at = 0;
  for (let y = 0; y < height; y++) {
    for (let plane = 0; plane < stored; plane++) {
      if (compression === 1) {
        at = unpackRow(found.BODY, at, row);
      } else {
        if (at + rowBytes > found.BODY.length) throw new Error("the picture data is cut short");
        row.set(found.BODY.subarray(at, at + rowBytes));
        at += rowBytes;
      }
      if (plane >= planes) continue;
      for (let x = 0; x < width; x++) {
        if (row[x >> 3] & (0x80 >> (x & 7))) indices[y * width + x] |= 1 << plane;
      }
    }
  }
  const colours = [];
  const map = found.CMAP ?? new Uint8Array();
  for (let i = 0; i + 3 <= map.length; i += 3) colours.push([map[i], map[i + 1], map[i + 2]]);
  return {width, height, indices, colours};
}

// The picture as RGBA, for a canvas.
export function toRgba({width, height, indices, colours}) {
  const rgba = new Uint8ClampedArray(width * height * 4);
  indices.forEach((index, i) => {
    const [r, g, b] = colours[index] ?? [0, 0, 0];
    rgba.set([r, g, b, 255], i * 4);
  });
  return rgba;
}

// The form palvoro reads: BMHD, a CMAP of 16 and an uncompressed BODY of four planes.
export function writeIlbm({width, height, indices, colours}) {
  const rowBytes = ((width + 15) >> 4) << 1;
  const body = new Uint8Array(rowBytes * 4 * height);
  for (let y = 0; y < height; y++) {
    for (let plane = 0; plane < 4; plane++) {
      const row = (y * 4 + plane) * rowBytes;
      for (let x = 0; x < width; x++) {
        if (indices[y * width + x] & (1 << plane)) body[row + (x >> 3)] |= 0x80 >> (x & 7);
      }
    }
  }
  const cmap = new Uint8Array(48);
  colours.slice(0, 16).forEach((rgb, i) => cmap.set(rgb, i * 3));
  const bmhd = new Uint8Array(20);
  const b = new DataView(bmhd.buffer);
  b.setUint16(0, width);
  b.setUint16(2, height);
  bmhd[8] = 4;                 // planes
  bmhd[14] = bmhd[15] = 1;     // square pixels: 640 x 480 on a 4:3 screen
  b.setUint16(16, width);
  b.setUint16(18, height);
  const parts = [["BMHD", bmhd], ["CMAP", cmap], ["BODY", body]];
  const size = 12 + parts.reduce((sum, [, data]) => sum + 8 + data.length + (data.length & 1), 0);
  const file = new Uint8Array(size);
  const view = new DataView(file.buffer);
  const putTag = (at, name) => file.set(Array.from(name, (c) => c.charCodeAt(0)), at);
  putTag(0, "FORM");
  view.setUint32(4, size - 8);
  putTag(8, "ILBM");
  let at = 12;
  for (const [name, data] of parts) {
    putTag(at, name);
    view.setUint32(at + 4, data.length);
    file.set(data, at + 8);
    at += 8 + data.length + (data.length & 1);
  }
  return file;
}
