#!/usr/bin/env bash
# The real palvoro window under a virtual X server: Ctrl+F5 writes the screen without the
# pointer to palvoro-0001.png, then palvoro-0002.png; click draw, check the white picture,
# draw a line, click the painter (Menu), check the title menu, click stop. The process must
# end with status 0, print the credits banner on standard output, keep the drawing it threw
# away in the state folder and say where on standard error. Without a display it says so
# in one line on standard error and ends with status 1.
# Arguments: build directory, source directory. Exit 77 when Xvfb or xdotool is missing.
set -u
# shellcheck source=lib/window_test.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib/window_test.sh"
window_test "${1:?build directory}" identify

# --- no display --------------------------------------------------------------------------
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$program" \
  >"$work/nodisplay.out.txt" 2>"$work/nodisplay.err.txt"
status=$?
[ "$status" -eq 1 ] || fail "without a display: status $status"
[ "$(wc -l <"$work/nodisplay.err.txt")" -eq 1 ] || fail "without a display: not one line"
grep -q "^palvoro: no display available" "$work/nodisplay.err.txt" ||
  fail "without a display: $(cat "$work/nodisplay.err.txt")"

start_palvoro run "$work"

# --- Ctrl+F5: the emulated screen, without the pointer over it ----------------------------
# The arrow's tip at (60, 10) puts its white inside at (61, 15), over the title's backdrop.
xdotool mousemove --window "$window" 60 10
within "$soon" pixel_is "$window" 61 15 "#FFFFFF" || fail "the pointer is not over the backdrop"
# shot_pixel FILE X Y COLOUR: the PNG is complete and its pixel (x, y) has the colour.
shot_pixel() {
  [ "$(convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-F]\{6\}')" = "$4" ]
}
xdotool key --window "$window" ctrl+F5
within "$soon" shot_pixel palvoro-0001.png 61 15 "#00AAAA" ||
  fail "Ctrl+F5: no palvoro-0001.png with the backdrop where the pointer is"
[ "$(identify -format %wx%h palvoro-0001.png)" = "640x480" ] || fail "the screenshot is not 640x480"
shot_pixel palvoro-0001.png 145 300 "$(window_pixel "$window" 145 300)" ||
  fail "the screenshot's draw button differs from the window's"
xdotool key --window "$window" ctrl+F5
within "$soon" shot_pixel palvoro-0002.png 60 10 "#00AAAA" || fail "a second Ctrl+F5 wrote no palvoro-0002.png"

# --- draw, Menu, stop ----------------------------------------------------------------------
click 145 300 # draw
within "$soon" pixel_is "$window" 300 200 "#FFFFFF" || fail "draw did not open the editor on a white picture"
drag 100 100 300 100 # a line: the picture has unsaved changes
not_white() { ! pixel_is "$window" "$1" "$2" "#FFFFFF"; }
within "$soon" not_white 200 100 || fail "no line drawn"
click 20 17 # the painter: back to the title menu
within "$soon" pixel_is "$window" 60 10 "#00AAAA" || fail "the painter did not lead back to the title menu"
stop_palvoro run
# The stop sign threw the drawing away: kept in the state folder, and said so in one line.
recovered="$work/state/palvoro/recovered"
copies=("$recovered"/stop-*.lbm)
[ -f "${copies[0]}" ] || fail "stop kept no copy in $recovered"
[ "$(stat -c %s "${copies[0]}")" -eq 153738 ] || fail "the copy is not a whole picture file"
grep -qx "palvoro: 1 kopie van weggegooid werk bewaard in $recovered (terug te laden via Disk, station D:)" \
  "$work/run.err.txt" || fail "no line on where the copy went: $(cat "$work/run.err.txt")"
grep -q "OK! Voldoende knoventioneel geheugen!!!" "$work/run.out.txt" || fail "no start-up line"
grep -q "^palvoro 1.0 " "$work/run.out.txt" || fail "no credits banner"
grep -q "Met dank aan" "$work/run.out.txt" || fail "no thanks in the banner"
echo "palvoro window: no display refused; Ctrl+F5 shots; draw, Menu and stop worked; banner printed; the dropped drawing kept"
