#!/usr/bin/env bash
# The demo program in a real window under Xvfb: it shows its screen, answers a click,
# saves a screenshot on Ctrl+F5, ends on a key with status 0 and prints its goodbye
# through DOS; SIGTERM ends it with status 143, as a shell expects; without a display it
# says so in one line and ends with status 1.
# Arguments: build directory, source directory. Exit 77: skipped.
set -u
build=$(cd "${1:?build directory}" && pwd)
demo="$build/tests/pv_demo"
lib="$(dirname "${BASH_SOURCE[0]}")/lib"
# shellcheck source=lib/xvfb.sh
. "$lib/xvfb.sh"
# shellcheck source=lib/wait.sh
. "$lib/wait.sh"
require_tools Xvfb xdotool import convert
[ -x "$demo" ] || { echo "skipped: $demo not built"; exit 77; }
start_xvfb 1280x1024x24

# Colour of one pixel of a PNG as "r,g,b".
pixel() { convert "$1" -format "%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]" -crop "1x1+$2+$3" info:; }
shot_written() { [ -s pv_demo-0001.png ]; }

# --- a click, a screenshot, a key -------------------------------------------------------
cd "$work"
"$demo" --scale 1 >"$work/stdout.txt" 2>"$work/stderr.txt" &
app_pid=$!
find_window pv_demo 20 || fail "no window appeared"
# The panel (240..399, 160..319) starts yellow; a click makes it white.
within 10 pixel_is "$window" 300 200 "#FFFF55" || fail "the panel is not yellow at the start"
xdotool mousemove --window "$window" 330 250 click 1
within 10 pixel_is "$window" 300 200 "#FFFFFF" || fail "panel not white after the click"
xdotool key --window "$window" ctrl+F5
within 10 shot_written || fail "Ctrl+F5 wrote no screenshot"
[ "$(pixel pv_demo-0001.png 300 200)" = "255,255,255" ] || fail "panel not white in the screenshot: $(pixel pv_demo-0001.png 300 200)"
[ "$(pixel pv_demo-0001.png 20 100)" = "0,0,170" ] || fail "background not blue"
# What the X server shows: not black, and the emulated pointer over the panel.
import -window root "$work/root.png" || fail "import failed"
mean=$(convert "$work/root.png" -format "%[fx:mean]" info:)
awk -v m="$mean" 'BEGIN { exit !(m > 0.02) }' || fail "screen is black (mean $mean)"
xdotool key --window "$window" x 2>/dev/null # the window may be gone before the release
wait_exit "$app_pid" 10 || fail "demo still running 10 s after a key"
app_pid=
[ "$status" -eq 0 ] || fail "demo ended with status $status"
grep -q "Demo ended." "$work/stdout.txt" || fail "DOS output not copied to standard output"

# --- SIGTERM: the run ends with 128 + 15 --------------------------------------------------
"$demo" --scale 1 --speed max >"$work/stdout2.txt" 2>"$work/stderr2.txt" &
app_pid=$!
find_window pv_demo 20 || fail "no window appeared (second run)"
within 10 pixel_is "$window" 20 100 "#0000AA" || fail "the second run shows nothing"
kill -TERM "$app_pid"
wait_exit "$app_pid" 10 || fail "demo did not end on SIGTERM"
app_pid=
[ "$status" -eq 143 ] || fail "SIGTERM ended with status $status"

# --- no display --------------------------------------------------------------------------
env -u DISPLAY -u WAYLAND_DISPLAY "$demo" >"$work/stdout3.txt" 2>"$work/stderr3.txt"
status=$?
[ "$status" -eq 1 ] || fail "without a display: status $status"
[ "$(wc -l <"$work/stderr3.txt")" -eq 1 ] || fail "without a display: not one line"
grep -q "^pv_demo: no display available" "$work/stderr3.txt" || fail "without a display: message"

echo "window smoke test passed"
