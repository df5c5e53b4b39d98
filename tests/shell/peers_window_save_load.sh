#!/usr/bin/env bash
# The real palvoro window under a virtual X server: draw a filled box and a line, save the
# picture under a typed name, stop; netpbm's ilbmtoppm must decode the file to what the
# editor showed. Then start again, load the file through the browser and compare the
# drawing area with the first screenshot.
# Arguments: build directory, source directory. Exit 77 when a tool is missing.
set -u
# shellcheck source=lib/window_test.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib/window_test.sh"
window_test "${1:?build directory}" compare ilbmtoppm

mkdir -p "$work/drive"

# The drawing area (x 56..639, y 0..423) of the window as a PNG, the pointer moved off it
# (it is drawn over the picture).
shoot_area() {
  xdotool mousemove --window "$window" 30 470
  stable_shot "$1" 584x424+56+0 || fail "the drawing area does not settle"
}

title_menu() { within "$soon" pixel_is "$window" 60 10 "#00AAAA" || fail "no title menu after $1"; }
# The editor shows the picture's white where the title menu has its backdrop.
editor() { within "$soon" pixel_is "$window" 60 10 "#FFFFFF" || fail "no editor after $1"; }

stop() {
  click 20 17 # Menu
  title_menu Menu
  stop_palvoro "$1"
}

# Different pixels of two pictures, allowing for 6-bit colours widened in two ways.
differing() {
  compare -metric AE -fuzz 2% "$1" "$2" null: 2>&1 | cut -d' ' -f1
}

start_palvoro save "$work/drive"
click 145 300 # draw
within "$soon" pixel_is "$window" 300 200 "#FFFFFF" || fail "draw did not open the editor"
click 180 460 # colour 4
within "$soon" selected 180 442 || fail "colour 4 was not chosen"
click 20 378 # filled box
within "$soon" selected 20 361 || fail "filled box was not chosen"
drag 200 100 350 250
within "$soon" pixel_is "$window" 275 175 "#AA0000" || fail "no filled box"
click 60 460 # colour 1
within "$soon" selected 60 442 || fail "colour 1 was not chosen"
click 20 415 # line
within "$soon" selected 20 398 || fail "line was not chosen"
drag 100 50 500 400
within "$soon" pixel_is "$window" 100 50 "#0000AA" || fail "no line"
shoot_area "$work/drawn.png"
click 20 17 # Menu: the view goes back into the picture
title_menu Menu
click 510 300 # save
within "$soon" pixel_is "$window" 400 300 "#AAAAAA" || fail "no name entry"
xdotool type --delay 100 "KUNST.LBM"
xdotool key Return
saved="$work/drive/KUNST.LBM"
saved_whole() { [ -f "$saved" ] && [ "$(stat -c %s "$saved")" -eq 153738 ]; }
within "$soon" saved_whole || fail "no KUNST.LBM of 153738 bytes saved"
editor save
stop save

ilbmtoppm "$saved" >"$work/decoded.ppm" 2>/dev/null || fail "ilbmtoppm refused the file"
convert "$work/decoded.ppm" -crop 584x424+0+0 +repage "$work/decoded.png"
d=$(differing "$work/drawn.png" "$work/decoded.png")
[ "$d" = "0" ] || fail "netpbm decodes $d pixels differently from what the editor showed"
[ "$(differing "$work/drawn.png" xc:white[584x424])" != "0" ] || fail "nothing was drawn"

start_palvoro load "$work/drive"
click 390 300 # load
within "$soon" pixel_is "$window" 400 300 "#AAAAAA" || fail "no file browser"
click 120 183 # the first (only) name
editor load
shoot_area "$work/loaded.png"
d=$(compare -metric AE "$work/drawn.png" "$work/loaded.png" null: 2>&1 | cut -d' ' -f1)
[ "$d" = "0" ] || fail "the loaded picture differs in $d pixels"
stop load
echo "palvoro window: drew, saved, netpbm decoded the file, loaded it back unchanged"
