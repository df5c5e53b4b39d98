#!/usr/bin/env bash
# The real palvoro window under a virtual X server: click draw, check the white picture,
# click the painter (Menu), check the title menu, click stop. The process must end with
# status 0 and print the credits banner on standard output.
# Arguments: build directory, source directory. Exit 77 when Xvfb or xdotool is missing.
set -u
build=$(cd "${1:?build directory}" && pwd)
program="$build/paint/palvoro"
command -v Xvfb >/dev/null || { echo "Xvfb not installed"; exit 77; }
command -v xdotool >/dev/null || { echo "xdotool not installed"; exit 77; }
[ -x "$program" ] || { echo "no $program (built without the window host?)"; exit 77; }

work=$(mktemp -d)
xvfb_pid=""
palvoro_pid=""
cleanup() {
  [ -n "$palvoro_pid" ] && kill "$palvoro_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A display number nobody uses.
display=""
for n in $(seq 91 140); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "no free X display"; exit 77; }
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

fail() {
  echo "FAIL: $*"
  echo "--- palvoro output"; cat "$work/out.txt" 2>/dev/null
  exit 1
}

cd "$work"
SDL_AUDIODRIVER=dummy "$program" --scale 1 --drive "C=$work" >"$work/out.txt" 2>"$work/err.txt" &
palvoro_pid=$!

window=$(timeout 20 xdotool search --sync --name palvoro | head -n 1)
[ -n "$window" ] || fail "no palvoro window"
sleep 1

# A press held for a moment, as a hand would, at window pixel (x, y).
click() {
  xdotool mousemove --window "$window" "$1" "$2"
  sleep 0.2
  xdotool mousedown 1
  sleep 0.3
  xdotool mouseup 1
  sleep 0.8
}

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
  if ! kill -0 "$palvoro_pid" 2>/dev/null; then
    wait "$palvoro_pid"
    status=$?
    break
  fi
  sleep 0.1
done
palvoro_pid_done=$palvoro_pid
palvoro_pid=""
[ -n "$status" ] || { palvoro_pid=$palvoro_pid_done; fail "palvoro did not end after stop"; }
[ "$status" -eq 0 ] || fail "exit status $status"
grep -q "OK! Voldoende knoventioneel geheugen!!!" "$work/out.txt" || fail "no start-up line"
grep -q "^palvoro 1.0 " "$work/out.txt" || fail "no credits banner"
grep -q "Met dank aan" "$work/out.txt" || fail "no thanks in the banner"
echo "palvoro window: draw, Menu and stop worked; banner printed"
