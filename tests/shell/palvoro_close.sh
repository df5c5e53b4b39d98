#!/usr/bin/env bash
# Closing the real palvoro window through the window manager: with nothing drawn it
# closes at once; with a drawing it asks first ("Tekening niet bewaard. Toch
# afsluiten?"): Escape goes back to the drawing, Return quits. Every way out ends with
# status 0 and the credits banner, and a close the user agreed to writes no file.
# Arguments: build directory, source directory. Exit 77 when a tool is missing.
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
require_tools Xvfb xdotool xprop xwininfo import convert evilwm
[ -x "$program" ] || { echo "skipped: no $program (built without the window host?)"; exit 77; }

start_xvfb
start_window_manager
mkdir -p "$work/drive"
run=0

start() {
  run=$((run + 1))
  SDL_AUDIODRIVER=dummy "$program" --scale 1 --drive "C=$work/drive" \
    >"$work/out$run.txt" 2>"$work/err$run.txt" &
  app_pid=$!
  find_window palvoro 20 || fail "no palvoro window"
  within 20 pixel_is "$window" 60 10 "#00AAAA" || fail "no title menu"
}

# The question box: a second top-level window named palvoro, other than the program's.
dialog=""
find_dialog() {
  dialog=$(xwininfo -root -tree | awk '/"palvoro"/ { print $1 }' |
    grep -v -i "^$(printf '0x%x' "$window")\$" | head -n 1)
  [ -n "$dialog" ]
}
no_dialog() { ! find_dialog; }

# Answers the box with a key, the pointer over it so the window manager gives it focus.
answer() {
  xdotool mousemove --window "$dialog" 20 20
  sleep 0.2
  xdotool key "$1"
}

# The window manager's own close key for the window under the pointer; it sends the
# window the close request (WM_DELETE_WINDOW) as its close button would.
close_window() {
  xdotool mousemove --window "$window" 320 240
  sleep 0.2
  xdotool key ctrl+alt+Escape
}

banner_in() {
  grep -q "^palvoro 1.0 " "$1" && grep -q "Met dank aan" "$1"
}

# --- nothing drawn: the window closes at once ---------------------------------------
start
close_window
wait_exit "$app_pid" 10 || fail "an unchanged picture did not close at once"
app_pid=""
[ "$status" -eq 0 ] || fail "closing an unchanged picture: status $status"
banner_in "$work/out1.txt" || fail "no banner after closing an unchanged picture"

# --- a drawing: asked, back, asked again, quit ---------------------------------------
start
click 145 300  # draw
within 10 pixel_is "$window" 300 200 "#FFFFFF" || fail "draw did not open the editor"
drag 100 100 300 200
within 10 pixel_is "$window" 200 150 "#000000" || fail "the line is not on the screen"
close_window
within 10 find_dialog || fail "closing a drawing did not ask"
ended "$app_pid" && fail "closing a drawing ended the program without asking"
answer Escape
within 10 no_dialog || fail "Escape did not close the question"
# Back at the drawing, which still answers: the pen draws on.
ended "$app_pid" && fail "going back ended the program"
within 10 pixel_is "$window" 200 150 "#000000" || fail "the drawing is gone after going back"
drag 100 300 300 300
within 10 pixel_is "$window" 200 300 "#000000" || fail "the editor does not answer after going back"
close_window
within 10 find_dialog || fail "the second close did not ask"
answer Return
wait_exit "$app_pid" 10 || fail "quitting from the question did not end the program"
app_pid=""
[ "$status" -eq 0 ] || fail "quitting from the question: status $status"
banner_in "$work/out2.txt" || fail "no banner after quitting from the question"
[ -z "$(ls -A "$work/drive")" ] || fail "a close the user agreed to left files: $(ls "$work/drive")"
echo "palvoro close: unchanged closes at once, a drawing asks, back keeps it, quit ends with the banner"
