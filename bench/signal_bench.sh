#!/usr/bin/env bash
# How long palvoro takes to end after SIGTERM, in each state a user can leave it in: the
# title menu, the editor, a drag held, the file browser, the name entry and the close
# question. Measured from outside under a private Xvfb with a small window manager, from
# the kill to the process's end, rescue copy included when there is a drawing. Not a
# test: it prints figures and is not run in CI.
#
#   bench/signal_bench.sh BUILD [RUNS]
#
# Needs Xvfb, xdotool, ImageMagick, evilwm and xwininfo, like the window tests.
set -u
src=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs=${2:-5}
# shellcheck source=../tests/shell/lib/window_test.sh
. "$src/tests/shell/lib/window_test.sh"
window_test "${1:?build directory}" --wm xwininfo

find_dialog() {
  xwininfo -root -tree | awk '/"palvoro"/ { print $1 }' |
    grep -v -i "^$(printf '0x%x' "$window")\$" | grep -q .
}

# Ways into each state from the title menu.
to_title() { :; }
to_editor() {
  click 145 300
  within "$soon" pixel_is "$window" 300 200 "#FFFFFF" || fail "no editor"
  drag 100 100 300 200
  within "$soon" pixel_is "$window" 200 150 "#000000" || fail "no line"
}
to_drag() {
  to_editor
  xdotool mousemove --window "$window" 200 100 mousedown 1
  xdotool mousemove --window "$window" 200 130 mousemove --window "$window" 200 250
  within "$soon" pixel_is "$window" 200 120 "#000000" || fail "no rubber band"
}
to_browser() {
  click 390 300
  within "$soon" pixel_is "$window" 400 300 "#AAAAAA" || fail "no file browser"
}
to_name_entry() {
  click 510 300
  within "$soon" pixel_is "$window" 400 300 "#AAAAAA" || fail "no name entry"
}
to_question() {
  to_editor
  xdotool mousemove --window "$window" 320 240
  within "$soon" test "$(xdotool getwindowfocus)" = "$window" || fail "no focus"
  xdotool key ctrl+alt+Escape
  within "$soon" find_dialog || fail "no question"
}

printf '%-11s %s\n' state "ms from SIGTERM to the end (min median max)"
for state in title editor drag browser name_entry question; do
  times=()
  for run in $(seq "$runs"); do
    drive="$work/$state-$run"
    mkdir -p "$drive"
    start_palvoro "$state-$run" "$drive"
    "to_$state"
    # A different moment of the program's idle wait each run.
    sleep "0.$((run * 7 % 10))"
    start=$(date +%s%N)
    kill -TERM "$app_pid"
    while kill -0 "$app_pid" 2>/dev/null; do sleep 0.002; done
    end=$(date +%s%N)
    wait "$app_pid"
    status=$?
    app_pid=""
    xdotool mouseup 1
    [ "$status" -eq 143 ] || fail "$state: status $status"
    times+=($(((end - start) / 1000000)))
  done
  sorted=$(printf '%s\n' "${times[@]}" | sort -n)
  printf '%-11s %s %s %s\n' "$state" "$(head -n 1 <<<"$sorted")" \
    "$(sed -n "$(((runs + 1) / 2))p" <<<"$sorted")" "$(tail -n 1 <<<"$sorted")"
done
