#!/usr/bin/env bash
# The real palvoro window under a virtual X server: click draw, check the white picture,
# click the painter (Menu), check the title menu, click stop. The process must end with
# status 0 and print the credits banner on standard output.
# Arguments: build directory, source directory. Exit 77 when Xvfb or xdotool is missing.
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
require_tools Xvfb xdotool import convert
[ -x "$program" ] || { echo "no $program (built without the window host?)"; exit 77; }

start_xvfb
cd "$work"
SDL_AUDIODRIVER=dummy "$program" --scale 1 --drive "C=$work" >"$work/out.txt" 2>"$work/err.txt" &
app_pid=$!
find_window palvoro 20 || fail "no palvoro window"
within 20 pixel_is "$window" 60 10 "#00AAAA" || fail "no title menu"

click 145 300 # draw
within 10 pixel_is "$window" 300 200 "#FFFFFF" || fail "draw did not open the editor on a white picture"
click 20 17 # the painter: back to the title menu
within 10 pixel_is "$window" 60 10 "#00AAAA" || fail "the painter did not lead back to the title menu"
click 265 300 # stop

wait_exit "$app_pid" 10 || fail "palvoro did not end after stop"
app_pid=""
[ "$status" -eq 0 ] || fail "exit status $status"
grep -q "OK! Voldoende knoventioneel geheugen!!!" "$work/out.txt" || fail "no start-up line"
grep -q "^palvoro 1.0 " "$work/out.txt" || fail "no credits banner"
grep -q "Met dank aan" "$work/out.txt" || fail "no thanks in the banner"
echo "palvoro window: draw, Menu and stop worked; banner printed"
