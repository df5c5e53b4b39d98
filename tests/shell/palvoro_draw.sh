#!/usr/bin/env bash
# The real palvoro window under a virtual X server, drawn in with real mouse drags: a
# red line with the Line tool and a red box outline with the Box tool. The window must
# show both shapes ending where the drags ended, no rubber band left anywhere, and the
# inside of the box untouched.
# Arguments: build directory, source directory. Exit 77 when Xvfb, xdotool or
# ImageMagick is missing or palvoro was built without the window host.
set -u
build=$(cd "${1:?build directory}" && pwd)
program="$build/paint/palvoro"
lib="$(dirname "${BASH_SOURCE[0]}")/lib"
# shellcheck source=lib/xvfb.sh
. "$lib/xvfb.sh"
# shellcheck source=lib/pointer.sh
. "$lib/pointer.sh"
# shellcheck source=lib/wait.sh
. "$lib/wait.sh"
require_tools Xvfb xdotool import convert compare
[ -x "$program" ] || { echo "skipped: no $program (built without the window host?)"; exit 77; }

on_fail() {
  [ -s "$work/shot.png" ] && cp "$work/shot.png" "${TMPDIR:-/tmp}/palvoro_draw_failed.png" &&
    echo "screenshot kept in ${TMPDIR:-/tmp}/palvoro_draw_failed.png"
}

start_xvfb
cd "$work"
SDL_AUDIODRIVER=dummy "$program" --scale 1 --drive "C=$work" >"$work/out.txt" 2>"$work/err.txt" &
app_pid=$!
find_window palvoro 20 || fail "no palvoro window"
within 20 pixel_is "$window" 60 10 "#00AAAA" || fail "no title menu"

red="#AA0000" white="#FFFFFF"
click 145 300 # draw: the editor on a white picture
within 10 pixel_is "$window" 300 200 "$white" || fail "draw did not open the editor"
click 180 460 # palette colour 4 (red)
within 10 selected 180 442 || fail "colour 4 was not chosen"
drag 100 100 300 100 # Line is the tool after draw
within 10 pixel_is "$window" 200 100 "$red" || fail "no line"
click 20 341 # Box
within 10 selected 20 324 || fail "Box was not chosen"
drag 150 150 250 250
within 10 pixel_is "$window" 200 150 "$red" || fail "no box"
xdotool mousemove --window "$window" 500 400 # pointer away from what is checked
within 10 pixel_is "$window" 255 255 "$white" || fail "the pointer stayed on the picture"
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
within 10 pixel_is "$window" 60 10 "#00AAAA" || fail "Menu did not lead to the title menu"
click 265 300 # stop
wait_exit "$app_pid" 10 || fail "palvoro did not end after stop"
app_pid=""
[ "$status" -eq 0 ] || fail "exit status $status"
echo "palvoro draw: a line and a box drawn with real drags, no rubber band left"
