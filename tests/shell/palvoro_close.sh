#!/usr/bin/env bash
# Closing the real palvoro window through the window manager: with nothing drawn it
# closes at once; with a drawing it asks first ("Tekening niet bewaard. Toch
# afsluiten?"): Escape goes back to the drawing, Return quits. Every way out ends with
# status 0 and the credits banner, and a close the user agreed to writes no file on the
# drives (the drawing it dropped is kept in the state folder). A signal while the
# question is up (logout, shutdown) still ends palvoro at once, as anywhere else: the
# question goes, the drawing is kept as REDDING1.LBM, status 128 + n.
# So does a lost display, with status 1.
# Arguments: build directory, source directory. Exit 77 when a tool is missing.
set -u
# shellcheck source=lib/window_test.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib/window_test.sh"
window_test "${1:?build directory}" --wm xwininfo

mkdir -p "$work/drive"

# The question box: a second top-level window named palvoro, other than the program's.
dialog=""
find_dialog() {
  dialog=$(xwininfo -root -tree | awk '/"palvoro"/ { print $1 }' |
    grep -v -i "^$(printf '0x%x' "$window")\$" | head -n 1)
  [ -n "$dialog" ]
}
no_dialog() { ! find_dialog; }

# focused WINDOW: the window manager has given WINDOW (decimal or 0x hex) the keyboard.
focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$(($1))" ]; }

# Answers the box with a key, the pointer over it so the window manager gives it focus.
answer() {
  xdotool mousemove --window "$dialog" 20 20
  within "$soon" focused "$dialog" || fail "the question did not get the keyboard"
  xdotool key "$1"
}

# The window manager's own close key for the window with the focus, which follows the
# pointer; it sends the window the close request (WM_DELETE_WINDOW) as its close button
# would.
close_window() {
  xdotool mousemove --window "$window" 320 240
  within "$soon" focused "$window" || fail "the window did not get the keyboard"
  xdotool key ctrl+alt+Escape
}

banner_in() {
  grep -q "^palvoro 1.0 " "$1" && grep -q "Met dank aan" "$1"
}

# --- nothing drawn: the window closes at once ---------------------------------------
start_palvoro unchanged "$work/drive"
close_window
wait_exit "$app_pid" "$soon" || fail "an unchanged picture did not close at once"
app_pid=""
[ "$status" -eq 0 ] || fail "closing an unchanged picture: status $status"
banner_in "$work/unchanged.out.txt" || fail "no banner after closing an unchanged picture"

# --- a drawing: asked, back, asked again, quit ---------------------------------------
# first_line [WHAT]: the line (100, 100)-(300, 200), and its release taken: until then it
# is only a rubber band, which is no change to the picture. A second stroke showing means
# the first one's release was taken.
first_line() {
  drag 100 100 300 200
  within "$soon" pixel_is "$window" 200 150 "#000000" || fail "${1:-}the line is not on the screen"
  drag 100 250 300 250
  within "$soon" pixel_is "$window" 200 250 "#000000" || fail "${1:-}the second line is not on the screen"
}
start_palvoro drawing "$work/drive"
click 145 300  # draw
within "$soon" pixel_is "$window" 300 200 "#FFFFFF" || fail "draw did not open the editor"
first_line
close_window
within "$soon" find_dialog || fail "closing a drawing did not ask"
ended "$app_pid" && fail "closing a drawing ended the program without asking"
answer Escape
within "$soon" no_dialog || fail "Escape did not close the question"
# Back at the drawing, which still answers: the pen draws on.
ended "$app_pid" && fail "going back ended the program"
within "$soon" pixel_is "$window" 200 150 "#000000" || fail "the drawing is gone after going back"
drag 100 300 300 300
within "$soon" pixel_is "$window" 200 300 "#000000" || fail "the editor does not answer after going back"
close_window
within "$soon" find_dialog || fail "the second close did not ask"
answer Return
wait_exit "$app_pid" "$soon" || fail "quitting from the question did not end the program"
app_pid=""
[ "$status" -eq 0 ] || fail "quitting from the question: status $status"
banner_in "$work/drawing.out.txt" || fail "no banner after quitting from the question"
[ -z "$(ls -A "$work/drive")" ] || fail "a close the user agreed to left files: $(ls "$work/drive")"
# ... but the drawing it dropped is kept in the state folder, a whole picture file.
kept=("$work/state/palvoro/recovered"/afsluiten-*.lbm)
[ -f "${kept[0]}" ] && [ "$(stat -c %s "${kept[0]}")" -eq 153738 ] ||
  fail "Afsluiten kept no copy of the drawing"

# --- a signal while the question is up ------------------------------------------------
# signalled SIGNAL STATUS
signalled() {
  local drive="$work/drive-$1"
  mkdir -p "$drive"
  start_palvoro "asked-$1" "$drive"
  click 145 300 # draw
  within "$soon" pixel_is "$window" 300 200 "#FFFFFF" || fail "SIG$1: draw did not open the editor"
  first_line "SIG$1: "
  close_window
  within "$soon" find_dialog || fail "SIG$1: closing a drawing did not ask"
  kill -"$1" "$app_pid"
  wait_exit "$app_pid" "$soon" || fail "SIG$1 while the question was up did not end palvoro"
  app_pid=""
  [ "$status" -eq "$2" ] || fail "SIG$1 while the question was up: status $status, expected $2"
  within "$soon" no_dialog || fail "SIG$1: the question outlived the program"
  banner_in "$work/asked-$1.out.txt" || fail "SIG$1: no banner"
  [ "$(stat -c %s "$drive/REDDING1.LBM" 2>/dev/null)" = 153738 ] ||
    fail "SIG$1 while the question was up: no rescue copy ($(ls "$drive"))"
  grep -q 'REDDING1.LBM' "$work/asked-$1.err.txt" || fail "SIG$1: the copy is not named on stderr"
}
signalled TERM 143
signalled HUP 129

# --- the display lost while the question is up (last: it ends the server) -------------
mkdir -p "$work/drive-lost"
start_palvoro lost "$work/drive-lost"
click 145 300 # draw
within "$soon" pixel_is "$window" 300 200 "#FFFFFF" || fail "lost: draw did not open the editor"
first_line "lost: "
close_window
within "$soon" find_dialog || fail "lost: closing a drawing did not ask"
kill "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null
xvfb_pid=""
wait_exit "$app_pid" "$soon" || fail "palvoro outlived its display while asking"
app_pid=""
[ "$status" -eq 1 ] || fail "display lost while asking: status $status, expected 1"
[ "$(stat -c %s "$work/drive-lost/REDDING1.LBM" 2>/dev/null)" = 153738 ] ||
  fail "display lost while asking: no rescue copy ($(ls "$work/drive-lost"))"
echo "palvoro close: unchanged closes at once, a drawing asks, back keeps it, quit ends with the banner, a signal or a lost display during the question keeps the drawing"
