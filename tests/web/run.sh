#!/usr/bin/env bash
# The browser test: builds the page (scripts/web.sh), makes the converter's fixtures
# (a PCX written by netpbm's ppmtopcx, a file that is no picture) with the native
# morvane's files and text for them, serves the site on a free port of 127.0.0.1 and
# drives it in headless Chromium (page_test.mjs, puppeteer-core as locked in
# package-lock.json; it uses the system's Chromium and downloads no browser).
# Argument: the native build folder (default build/), which must hold morvane.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
native=$(cd "${1:-$root/build}" && pwd)
morvane=$native/converter/morvane
[ -x "$morvane" ] || { echo "run.sh: no native morvane in $native (build it first)" >&2; exit 1; }
for tool in convert ppmtopcx ppmmake ppmtoilbm chromium python3 node npm; do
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
server=""
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

cd "$work"
convert -size 200x100 -seed 5 plasma:fractal +dither -colors 16 source.ppm
ppmtopcx -planes=4 source.ppm >picture.pcx 2>/dev/null
"$morvane" picture.pcx picture.asm Plaatje >picture.txt
"$morvane" picture.pcx colours.asm Plaatje k >/dev/null
ppmmake rgb:aa/00/00 640 480 | ppmtoilbm -fixplanes 4 -nocompress >"mijn tekening.lbm" 2>/dev/null
printf 'just some text\n' >notes.txt
if "$morvane" notes.txt notes.asm Plaatje >notes.out.txt; then
  echo "run.sh: native morvane converted a text file" >&2
  exit 1
fi
[ ! -e notes.asm ] || { echo "run.sh: native morvane left notes.asm" >&2; exit 1; }

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site" >"$work/server.log" 2>&1 &
server=$!
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" 2>/dev/null && break
  sleep 0.1
done

node "$here/page_test.mjs" "http://127.0.0.1:$port/" "$work" "$root/tests/paint/golden/title_menu.png"
