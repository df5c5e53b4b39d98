// A PNG (or any picture the browser reads) as a 16-colour picture for palvoro: at most
// 640 x 480 and at most 16 different colours, or a reason why not.
import {kMaxHeight, kMaxWidth} from "./ilbm.js";

// The 16 colours mode 12h starts with. A picture's colour that is one of them keeps its
// place, so palvoro's buttons and frames keep the colours they were drawn for.
const kStartColours = [
  [0x00, 0x00, 0x00], [0x00, 0x00, 0xaa], [0x00, 0xaa, 0x00], [0x00, 0xaa, 0xaa],
  [0xaa, 0x00, 0x00], [0xaa, 0x00, 0xaa], [0xaa, 0x55, 0x00], [0xaa, 0xaa, 0xaa],
  [0x55, 0x55, 0x55], [0x55, 0x55, 0xff], [0x55, 0xff, 0x55], [0x55, 0xff, 0xff],
  [0xff, 0x55, 0x55], [0xff, 0x55, 0xff], [0xff, 0xff, 0x55], [0xff, 0xff, 0xff],
];
const key = (r, g, b) => (r << 16) | (g << 8) | b;

export class Refusal extends Error {}

// {width, height, indices, colours} of the picture in `file`; throws a Refusal.
export async function pictureFromFile(file) {
  let bitmap;
  try {
    bitmap = await createImageBitmap(file, {colorSpaceConversion: "none", premultiplyAlpha: "none"});
  } catch {
    throw new Refusal("it is no picture this browser can read");
  }
  const {width, height} = bitmap;
  if (width > kMaxWidth || height > kMaxHeight) {
    bitmap.close();
    throw new Refusal(`it is ${width} × ${height}, larger than palvoro's ${kMaxWidth} × ${kMaxHeight}`);
  }
  const canvas = new OffscreenCanvas(width, height);
  const context = canvas.getContext("2d", {willReadFrequently: true});
  context.drawImage(bitmap, 0, 0);
  bitmap.close();
  const rgba = context.getImageData(0, 0, width, height).data;

  // The colours in use, in order of appearance; see-through is taken as its colour.
  const used = new Map();
  for (let i = 0; i < rgba.length; i += 4) {
    const k = key(rgba[i], rgba[i + 1], rgba[i + 2]);
    if (used.has(k)) continue;
    if (used.size === 16) throw new Refusal("it has more than 16 colours, and palvoro paints with 16");
    used.set(k, [rgba[i], rgba[i + 1], rgba[i + 2]]);
  }
  const colours = kStartColours.map((rgb) => rgb.slice());
  const place = new Map();
  const free = [];
  kStartColours.forEach(([r, g, b], i) => {
    if (used.has(key(r, g, b))) place.set(key(r, g, b), i);
    else free.push(i);
  });
  for (const [k, rgb] of used) {
    if (place.has(k)) continue;
    const i = free.shift();
    place.set(k, i);
    colours[i] = rgb;
  }
  const indices = new Uint8Array(width * height);
  for (let p = 0; p < indices.length; p++) {
    indices[p] = place.get(key(rgba[p * 4], rgba[p * 4 + 1], rgba[p * 4 + 2]));
  }
  return {width, height, indices, colours};
}
