#!/usr/bin/env bash
# The real palvoro window under a virtual X server: draw a filled box and a line, save the
# picture under a typed name, stop; netpbm's ilbmtoppm must decode the file to what the
# editor showed. Then start again, load the file through the browser and compare the
# drawing area with the first screenshot.
# Arguments: build directory, source directory. Exit 77 when a tool is missing.
set -u
build=$(cd "${1:?build directory}" && pwd)
program="$build/paint/palvoro"
lib="$(dirname "${BASH_SOURCE[0]}")/lib"
# shellcheck source=lib/xvfb.sh
. "$lib/xvfb.sh"
# shellcheck source=lib/pointer.sh
. "$lib/pointer.sh"
require_tools Xvfb xdotool import convert compare ilbmtoppm
[ -x "$program" ] || { echo "no $program (built without the window host?)"; exit 77; }

start_xvfb
mkdir -p "$work/drive"
window=""
start() {
  SDL_AUDIODRIVER=dummy "$program" --scale 1 --drive "C=$work/drive" >"$work/out.txt" 2>"$work/err.txt" &
  app_pid=$!
  window=$(timeout 20 xdotool search --sync --name palvoro | head -n 1)
  [ -n "$window" ] || fail "no palvoro window"
  sleep 1
}

# The drawing area (x 56..639, y 0..423) of the window as a PNG.
shoot_area() {
  xdotool mousemove --window "$window" 30 470  # the pointer is drawn over the picture
  sleep 0.5
  import -window "$window" png:- 2>/dev/null | convert png:- -crop 584x424+56+0 +repage "$1"
}

stop() {
  click 20 17    # Menu
  click 265 300  # stop
  for _ in $(seq 100); do
    kill -0 "$app_pid" 2>/dev/null || { wait "$app_pid"; app_pid=""; return; }
    sleep 0.1
  done
  fail "palvoro did not end after stop"
}

# Different pixels of two pictures, allowing for 6-bit colours widened in two ways.
differing() {
  compare -metric AE -fuzz 2% "$1" "$2" null: 2>&1 | cut -d' ' -f1
}

start
click 145 300          # draw
click 180 460          # colour 4
click 20 378           # filled box
drag 200 100 350 250
click 60 460           # colour 1
click 20 415           # line
drag 100 50 500 400
shoot_area "$work/drawn.png"
click 20 17            # Menu: the view goes back into the picture
click 510 300          # save
xdotool type --delay 100 "KUNST.LBM"
xdotool key Return
sleep 1.5
stop

saved="$work/drive/KUNST.LBM"
[ -f "$saved" ] || fail "no KUNST.LBM saved"
[ "$(stat -c %s "$saved")" -eq 153738 ] || fail "KUNST.LBM is $(stat -c %s "$saved") bytes"
ilbmtoppm "$saved" >"$work/decoded.ppm" 2>/dev/null || fail "ilbmtoppm refused the file"
convert "$work/decoded.ppm" -crop 584x424+0+0 +repage "$work/decoded.png"
d=$(differing "$work/drawn.png" "$work/decoded.png")
[ "$d" = "0" ] || fail "netpbm decodes $d pixels differently from what the editor showed"
[ "$(differing "$work/drawn.png" xc:white[584x424])" != "0" ] || fail "nothing was drawn"

start
click 390 300          # load
click 120 183          # the first (only) name
sleep 1
shoot_area "$work/loaded.png"
d=$(compare -metric AE "$work/drawn.png" "$work/loaded.png" null: 2>&1 | cut -d' ' -f1)
[ "$d" = "0" ] || fail "the loaded picture differs in $d pixels"
stop
echo "palvoro window: drew, saved, netpbm decoded the file, loaded it back unchanged"
