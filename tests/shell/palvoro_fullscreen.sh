#!/usr/bin/env bash
# Full screen without a window manager, and a quiet terminal without a sound device. On a
# bare X server Alt+Enter must make the window the size of the screen with the picture
# laid out on it, and a click there must land on its button; Alt+Enter again must bring
# back the window at its old size, where a click must land too. The bell of a failed
# save, rung with no sound device, may leave at most one line on standard error and no
# text of the sound library.
# Arguments: build directory, source directory. Exit 77 when a tool is missing.
set -u
# shellcheck source=lib/window_test.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib/window_test.sh"
window_test "${1:?build directory}" xwininfo

# The bell looks for a real sound device, and this machine has none.
sound_device=yes start_palvoro run "$work"

# WIDTHxHEIGHT+X+Y of the window on the screen.
geometry() {
  xwininfo -id "$window" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
    /Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h "+" x "+" y }'
}
geometry_is() { [ "$(geometry)" = "$1" ]; }
windowed=$(geometry)
[ "${windowed%%+*}" = "640x480" ] || fail "the window is $windowed, not 640x480"

# --- full screen: 1024 x 768 shows the picture at 1.6 times, filling the screen ------
xdotool key --window "$window" alt+Return
within "$soon" geometry_is "1024x768+0+0" || fail "Alt+Enter: the window is $(geometry), not the screen"
# Picture pixel (x, y) is at (1.6 x, 1.6 y): the title's backdrop, the stop sign's red,
# the last palette button's white at the bottom right.
within "$soon" pixel_is "$window" 96 16 "#00AAAA" || fail "full screen: no backdrop at (96, 16)"
pixel_is "$window" 992 736 "#FFFFFF" || fail "full screen: the last palette button is not at the right"
pixel_is "$window" 32 736 "#000000" || fail "full screen: the black palette button is not at the left"
# The draw button at picture (145, 300).
xdotool mousemove 232 480
sleep 0.2
xdotool mousedown 1
sleep 0.3
xdotool mouseup 1
within "$soon" pixel_is "$window" 480 320 "#FFFFFF" || fail "full screen: the click missed the draw button"

# --- back to the window, where clicks land as before ------------------------------------
xdotool key --window "$window" alt+Return
within "$soon" geometry_is "$windowed" || fail "Alt+Enter again: the window is $(geometry), not $windowed"
within "$soon" pixel_is "$window" 300 200 "#FFFFFF" || fail "the window does not show the editor"
pixel_is "$window" 630 470 "#FFFFFF" || fail "the window's picture is not at 1x"
click 20 17 # Menu
within "$soon" pixel_is "$window" 60 10 "#00AAAA" || fail "the Menu click missed in the window"

# --- the bell without a sound device -----------------------------------------------------
click 510 300 # save
xdotool key --window "$window" Return  # no name: the save fails with the bell and a box
# The bell rings before the box is drawn: once the box shows, what it printed is there.
within "$soon" pixel_is "$window" 200 300 "#AAAAAA" || fail "no message box after the failed save"
grep -qi "alsa" "$work/run.err.txt" && fail "the sound library spoke: $(cat "$work/run.err.txt")"
[ "$(wc -l <"$work/run.err.txt")" -le 1 ] || fail "more than one line on stderr: $(cat "$work/run.err.txt")"
click 330 277 # OK
click 20 17   # Menu
within "$soon" pixel_is "$window" 60 10 "#00AAAA" || fail "no title menu after the box"
stop_palvoro run
echo "palvoro full screen without a window manager: laid out, clicks land, back again; bell quiet"
