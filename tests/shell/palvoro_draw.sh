#!/usr/bin/env bash
# The real palvoro window under a virtual X server, drawn in with real mouse drags: a
# red line with the Line tool and a red box outline with the Box tool. The window must
# show both shapes ending where the drags ended, no rubber band left anywhere, and the
# inside of the box untouched.
# Arguments: build directory, source directory. Exit 77 when Xvfb, xdotool or
# ImageMagick is missing or palvoro was built without the window host.
set -u
# shellcheck source=lib/window_test.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib/window_test.sh"
window_test "${1:?build directory}" compare

on_fail() {
  [ -s "$work/shot.png" ] && cp "$work/shot.png" "${TMPDIR:-/tmp}/palvoro_draw_failed.png" &&
    echo "screenshot kept in ${TMPDIR:-/tmp}/palvoro_draw_failed.png"
}

start_palvoro run "$work"

red="#AA0000" white="#FFFFFF"
click 145 300 # draw: the editor on a white picture
within "$soon" pixel_is "$window" 300 200 "$white" || fail "draw did not open the editor"
click 180 460 # palette colour 4 (red)
within "$soon" selected 180 442 || fail "colour 4 was not chosen"
drag 100 100 300 100 # Line is the tool after draw
within "$soon" pixel_is "$window" 200 100 "$red" || fail "no line"
click 20 341 # Box
within "$soon" selected 20 324 || fail "Box was not chosen"
drag 150 150 250 250
within "$soon" pixel_is "$window" 200 150 "$red" || fail "no box"
xdotool mousemove --window "$window" 500 400 # pointer away from what is checked
within "$soon" pixel_is "$window" 255 255 "$white" || fail "the pointer stayed on the picture"
stable_shot "$work/shot.png" || fail "the window does not settle"

# Every checked pixel in one call: "x,y expected" pairs.
checks=(
  "100,100 $red" "200,100 $red" "300,100 $red" "301,100 $white" "200,101 $white"
  "150,150 $red" "250,150 $red" "150,250 $red" "250,250 $red" "200,150 $red"
  "150,200 $red" "250,200 $red" "200,250 $red" "200,200 $white" "151,151 $white"
  "200,175 $white" "251,200 $white" "200,251 $white" "400,300 $white"
)
for c in "${checks[@]}"; do
  at=${c% *} want=${c#* }
  got=$(convert "$work/shot.png" -crop "1x1+${at%,*}+${at#*,}" -depth 8 txt:- |
    grep -o '#[0-9A-F]\{6\}' | head -n 1)
  [ "$got" = "$want" ] || fail "pixel ($at) is $got, expected $want"
done

click 20 17 # Menu
within "$soon" pixel_is "$window" 60 10 "#00AAAA" || fail "Menu did not lead to the title menu"
stop_palvoro run
echo "palvoro draw: a line and a box drawn with real drags, no rubber band left"
