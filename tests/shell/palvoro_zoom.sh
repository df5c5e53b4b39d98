#!/usr/bin/env bash
# The magnifier in the real palvoro window under a virtual X server: the wheel over a
# known spot zooms to 4x about it (the title says so, the overview shows where the view
# is), a one-pixel freehand dot drawn there lands on the screen pixel under the pointer,
# the middle button pans, Ctrl+0 and Ctrl+= / Ctrl+- zoom from the keyboard, and a line
# dragged to the view's edge runs on past it while the view follows. Back at 1x the
# picture is saved; netpbm must decode the dot and the line where they were drawn, and a
# Ctrl+F5 screenshot taken at 4x is the 640 x 480 screen.
# Arguments: build directory, source directory. Exit 77 when a tool is missing.
set -u
# shellcheck source=lib/window_test.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib/window_test.sh"
window_test "${1:?build directory}" ilbmtoppm pamcut pamtopnm identify

on_fail() {
  [ -s "$work/saved.ppm" ] && cp "$work/saved.ppm" "${TMPDIR:-/tmp}/palvoro_zoom_failed.ppm"
  import -window "$window" "${TMPDIR:-/tmp}/palvoro_zoom_failed.png" 2>/dev/null &&
    echo "screenshot kept in ${TMPDIR:-/tmp}/palvoro_zoom_failed.png"
}

mkdir -p "$work/drive"
red="#AA0000" white="#FFFFFF" black="#000000"

title_is() { [ "$(xdotool getwindowname "$window")" = "$1" ]; }
# The colour of pixel (x, y) of a picture file through netpbm, as red, white or other (the
# DAC's 6 bits may be widened either way).
picture_colour() {
  local r g b
  read -r r g b < <(pamcut -left "$2" -top "$3" -width 1 -height 1 "$1" | pamtopnm -plain |
    tail -n +4 | xargs)
  if ((r > 160 && g < 16 && b < 16)); then
    echo red
  elif ((r > 240 && g > 240 && b > 240)); then
    echo white
  else
    echo "other ($r $g $b)"
  fi
}
wheel_up() {
  xdotool mousemove --window "$window" "$1" "$2"
  xdotool click 4
}

start_palvoro zoom "$work/drive"
click 145 300 # draw: the editor on a white picture (drawing area from x 56)
within "$soon" pixel_is "$window" 300 200 "$white" || fail "draw did not open the editor"
click 180 460 # colour 4 (red)
within "$soon" selected 180 442 || fail "colour 4 was not chosen"
click 20 304 # freehand
within "$soon" selected 20 287 || fail "freehand was not chosen"

# Three wheel steps up over window pixel (300, 200), screen pixel (300, 200): levels 2, 3
# and 4, each about that spot, so the view's origin is 900, 600 in units of a quarter
# pixel and screen pixel (300, 200) is the window's block 300..303 x 200..203.
for level in 2 3 4; do
  wheel_up 300 200
  within "$soon" title_is "palvoro — ${level}×" || fail "the wheel did not zoom to ${level}x"
done
click 301 201 # a freehand dot: screen pixel (300, 200)
xdotool mousemove --window "$window" 100 100 # the arrow off what is checked
within "$soon" pixel_is "$window" 303 203 "$red" || fail "no dot at 4x"
pixel_is "$window" 300 200 "$red" || fail "the dot is not a 4 x 4 block"
pixel_is "$window" 304 201 "$white" || fail "the dot is wider than a block"
pixel_is "$window" 301 204 "$white" || fail "the dot is taller than a block"
# The overview, bottom right: its frame, and the view's rectangle (screen 225..385 x
# 150..270) as a white line with black outside it at overview column 45.
pixel_is "$window" 502 374 "$black" || fail "no overview frame at 4x"
pixel_is "$window" 546 410 "$black" || fail "no view rectangle on the overview"
pixel_is "$window" 547 410 "$white" || fail "no view rectangle on the overview"

# Full screen at 4x (no window manager: the window becomes the 1024 x 768 display, the
# picture 1.6 times by the sharp scaler): the same view, 6.4 output pixels a screen pixel,
# the dot's block at 480..486 x 320..326, the overview in the new bottom right corner.
screen_geometry() { xdotool getwindowgeometry "$window" | sed -n 's/^ *Geometry: //p'; }
geometry_is() { [ "$(screen_geometry)" = "$1" ]; }
xdotool key --window "$window" alt+Return
within "$soon" geometry_is 1024x768 || fail "Alt+Enter at 4x: the window is $(screen_geometry)"
within "$soon" pixel_is "$window" 483 323 "$red" || fail "full screen at 4x: the dot is not at (483, 323)"
pixel_is "$window" 478 323 "$white" || fail "full screen at 4x: the dot's block is too wide"
pixel_is "$window" 804 599 "$black" || fail "full screen at 4x: no overview in the corner"
within "$soon" title_is "palvoro — 4×" || fail "full screen changed the level"
xdotool key --window "$window" alt+Return
within "$soon" geometry_is 640x480 || fail "Alt+Enter again: the window is $(screen_geometry)"
within "$soon" pixel_is "$window" 300 200 "$red" || fail "back in the window: the dot is not at (300, 200)"

# Ctrl+F5 at 4x: the 640 x 480 screen, without the view.
xdotool key ctrl+F5
shot="$work/palvoro-0001.png"
within "$soon" test -s "$shot" || fail "Ctrl+F5 wrote no screenshot"
within "$soon" identify "$shot" >/dev/null 2>&1 || fail "the screenshot is not a picture"
[ "$(identify -format %wx%h "$shot")" = 640x480 ] || fail "the screenshot is not 640 x 480"

# The middle button pans: dragged 40 window pixels left, the view moves 10 screen pixels
# right and the dot's block with it; the program sees no click (no dot where it let go).
xdotool mousemove --window "$window" 340 250
xdotool mousedown 2
xdotool mousemove --window "$window" 320 250
xdotool mousemove --window "$window" 300 250
xdotool mouseup 2
xdotool mousemove --window "$window" 100 100
within "$soon" pixel_is "$window" 260 200 "$red" || fail "the middle button did not pan"
pixel_is "$window" 300 200 "$white" || fail "the pan left the dot where it was"

# Ctrl+0: the whole screen again, the overview gone.
xdotool key ctrl+0
within "$soon" title_is palvoro || fail "Ctrl+0 did not go back to the whole screen"
within "$soon" pixel_is "$window" 300 200 "$red" || fail "the dot is not at (300, 200) at 1x"
pixel_is "$window" 546 410 "$white" || fail "the overview stayed at 1x"

# The line tool, then 4x from the keyboard about the pointer at (300, 200): the same view.
click 20 415
within "$soon" selected 20 398 || fail "line was not chosen"
xdotool mousemove --window "$window" 300 200
for level in 2 3 4; do
  xdotool key ctrl+equal
  within "$soon" title_is "palvoro — ${level}×" || fail "Ctrl+= did not zoom to ${level}x"
done
# A line from window (320, 300), screen (305, 225), to the view's right edge, held there:
# the view follows, so the line's start moves left in the window. Let go once it has moved
# 20 screen pixels or more: the line then ends well past screen x 385, the view's edge
# when the drag began.
# (Pressed and moved with a hand's timing, as in drag: the press first seen where it was.)
xdotool mousemove --window "$window" 320 300
sleep 0.1
xdotool mousedown 1
sleep 0.2
for x in 400 480 560 636; do
  xdotool mousemove --window "$window" "$x" 300
  sleep 0.05
done
# (The rubber band shows the line until the button is let go.)
line_at() { ! pixel_is "$window" "$1" 300 "$white"; }
within "$soon" line_at 238 || fail "the view did not follow the line"
xdotool mouseup 1
xdotool mousemove --window "$window" 100 100
for level in 3 2; do
  xdotool key ctrl+minus
  within "$soon" title_is "palvoro — ${level}×" || fail "Ctrl+- did not zoom out to ${level}x"
done
xdotool key ctrl+minus
within "$soon" title_is palvoro || fail "Ctrl+- did not zoom out to 1x"

click 20 17 # Menu
within "$soon" pixel_is "$window" 60 10 "#00AAAA" || fail "Menu did not lead to the title menu"
click 510 300 # save
within "$soon" pixel_is "$window" 400 300 "#AAAAAA" || fail "no name entry"
xdotool type --delay 100 "ZOOM.LBM"
xdotool key Return
saved="$work/drive/ZOOM.LBM"
saved_whole() { [ -f "$saved" ] && [ "$(stat -c %s "$saved")" -eq 153738 ]; }
within "$soon" saved_whole || fail "no ZOOM.LBM of 153738 bytes saved"
within "$soon" pixel_is "$window" 60 10 "#FFFFFF" || fail "no editor after save"
click 20 17
within "$soon" pixel_is "$window" 60 10 "#00AAAA" || fail "no title menu"
stop_palvoro zoom

ilbmtoppm "$saved" >"$work/saved.ppm" 2>/dev/null || fail "ilbmtoppm refused the file"
# Picture pixel = screen pixel - (56, 0): the dot at (244, 200), alone; the line on row
# 225 from 249 to past 329 (screen 385).
r=red w=white
checks=("244 200 $r" "243 200 $w" "245 200 $w" "244 199 $w" "244 201 $w"
  "248 225 $w" "249 225 $r" "300 225 $r" "329 225 $r" "345 225 $r" "300 224 $w" "300 226 $w")
for c in "${checks[@]}"; do
  read -r x y want <<<"$c"
  got=$(picture_colour "$work/saved.ppm" "$x" "$y")
  [ "$got" = "$want" ] || fail "saved pixel ($x, $y) is $got, expected $want"
done
# The middle button went down and up over screen pixel (310, 212): no dot there.
[ "$(picture_colour "$work/saved.ppm" 254 212)" = "$w" ] || fail "the middle button drew"
echo "palvoro zoom: wheel, keys, pan and edge-follow at 4x; netpbm decodes the dot and the line"
