#!/usr/bin/env bash
# The real palvoro window under a virtual X server: click draw, check the white picture,
# click the painter (Menu), check the title menu, click stop. The process must end with
# status 0 and print the credits banner on standard output.
# Arguments: build directory, source directory. Exit 77 when Xvfb or xdotool is missing.
set -u
# shellcheck source=lib/window_test.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib/window_test.sh"
window_test "${1:?build directory}"
start_palvoro run "$work"

click 145 300 # draw
within "$soon" pixel_is "$window" 300 200 "#FFFFFF" || fail "draw did not open the editor on a white picture"
click 20 17 # the painter: back to the title menu
within "$soon" pixel_is "$window" 60 10 "#00AAAA" || fail "the painter did not lead back to the title menu"
stop_palvoro run
grep -q "OK! Voldoende knoventioneel geheugen!!!" "$work/run.out.txt" || fail "no start-up line"
grep -q "^palvoro 1.0 " "$work/run.out.txt" || fail "no credits banner"
grep -q "Met dank aan" "$work/run.out.txt" || fail "no thanks in the banner"
echo "palvoro window: draw, Menu and stop worked; banner printed"
