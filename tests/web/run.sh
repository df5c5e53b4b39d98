#!/usr/bin/env bash
# The browser test: builds the page (scripts/web.sh), makes the fixtures (a PCX written
# by netpbm's ppmtopcx and a file that is no picture, with the native morvane's files and
# text for them; an ILBM by netpbm; PNG pictures of 16 and of many colours by
# ImageMagick) and drives the site in headless Chromium (page_test.mjs, which serves it
# itself on a free port of 127.0.0.1 so that it can take the network away;
# puppeteer-core as locked in package-lock.json, with the system's Chromium).
# Argument: the native build folder (default build/), which must hold morvane.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
native=$(cd "${1:-$root/build}" && pwd)
morvane=$native/converter/morvane
[ -x "$morvane" ] || { echo "run.sh: no native morvane in $native (build it first)" >&2; exit 1; }
for tool in convert ppmtopcx ppmmake ppmtoilbm ilbmtoppm pngtopam chromium node npm; do
  command -v "$tool" >/dev/null || { echo "run.sh: $tool is missing" >&2; exit 1; }
done

bash "$root/scripts/web.sh"
site=$root/build-web/site

# npm ci again only when the lock file changed since the last install.
if ! cmp -s "$here/package-lock.json" "$here/node_modules/.installed-lock.json" 2>/dev/null; then
  (cd "$here" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
  cp "$here/package-lock.json" "$here/node_modules/.installed-lock.json"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cd "$work"
convert -size 200x100 -seed 5 plasma:fractal +dither -colors 16 source.ppm
ppmtopcx -planes=4 source.ppm >picture.pcx 2>/dev/null
"$morvane" picture.pcx picture.asm Plaatje >picture.txt
"$morvane" picture.pcx colours.asm Plaatje k >/dev/null
"$morvane" --syntax nasm picture.pcx picture.nasm Plaatje >/dev/null
"$morvane" --syntax gas picture.pcx picture.s Plaatje >/dev/null
"$morvane" --syntax c picture.pcx colours.h Plaatje k >/dev/null
ppmmake rgb:aa/00/00 640 480 | ppmtoilbm -fixplanes 4 -nocompress >"mijn tekening.lbm" 2>/dev/null
printf 'just some text\n' >notes.txt
# Sixteen bands in the colours palvoro starts with, and a picture of far more colours.
bands=()
for colour in 000000 0000aa 00aa00 00aaaa aa0000 aa00aa aa5500 aaaaaa 555555 5555ff 55ff55 55ffff \
  ff5555 ff55ff ffff55 ffffff; do
  bands+=(-size 13x150 "xc:#$colour")
done
convert "${bands[@]}" +append -crop 200x150+0+0 +repage -strip png8:sixteen.png
convert -size 64x64 -seed 3 plasma:fractal -strip colourful.png
if "$morvane" notes.txt notes.asm Plaatje >notes.out.txt; then
  echo "run.sh: native morvane converted a text file" >&2
  exit 1
fi
[ ! -e notes.asm ] || { echo "run.sh: native morvane left notes.asm" >&2; exit 1; }

node "$here/page_test.mjs" "$site" "$work" "$root/tests/paint/golden/title_menu.png"
