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
require_tools Xvfb xdotool
[ -x "$program" ] || { echo "no $program (built without the window host?)"; exit 77; }

start_xvfb
cd "$work"
SDL_AUDIODRIVER=dummy "$program" --scale 1 --drive "C=$work" >"$work/out.txt" 2>"$work/err.txt" &
app_pid=$!

window=$(timeout 20 xdotool search --sync --name palvoro | head -n 1)
[ -n "$window" ] || fail "no palvoro window"
sleep 1

# The colour of window pixel (x, y) as #RRGGBB.
pixel() {
  import -window "$window" png:- 2>/dev/null |
    convert png:- -crop "1x1+$1+$2" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -n 1
}

click 145 300  # draw
[ "$(pixel 300 200)" = "#FFFFFF" ] || fail "draw did not open the editor on a white picture"
click 20 17    # the painter: back to the title menu
[ "$(pixel 60 10)" = "#00AAAA" ] || fail "the painter did not lead back to the title menu"
click 265 300  # stop

status=""
for _ in $(seq 100); do
  if ! kill -0 "$app_pid" 2>/dev/null; then
    wait "$app_pid"
    status=$?
    break
  fi
  sleep 0.1
done
[ -n "$status" ] || fail "palvoro did not end after stop"
app_pid=""
[ "$status" -eq 0 ] || fail "exit status $status"
grep -q "OK! Voldoende knoventioneel geheugen!!!" "$work/out.txt" || fail "no start-up line"
grep -q "^palvoro 1.0 " "$work/out.txt" || fail "no credits banner"
grep -q "Met dank aan" "$work/out.txt" || fail "no thanks in the banner"
echo "palvoro window: draw, Menu and stop worked; banner printed"
