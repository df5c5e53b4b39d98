#!/usr/bin/env bash
# The real palvoro window under a virtual X server, drawn in with real mouse drags: a
# red line with the Line tool and a red box outline with the Box tool. The window must
# show both shapes ending where the drags ended, no rubber band left anywhere, and the
# inside of the box untouched.
# Arguments: build directory, source directory. Exit 77 when Xvfb, xdotool or
# ImageMagick is missing or palvoro was built without the window host.
set -u
build=$(cd "${1:?build directory}" && pwd)
program="$build/paint/palvoro"
for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool missing"; exit 77; }
done
[ -x "$program" ] || { echo "skipped: no $program (built without the window host?)"; exit 77; }

work=$(mktemp -d)
xvfb_pid=""
palvoro_pid=""
cleanup() {
  [ -n "$palvoro_pid" ] && kill "$palvoro_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  [ -s "$work/shot.png" ] && cp "$work/shot.png" "${TMPDIR:-/tmp}/palvoro_draw_failed.png" &&
    echo "screenshot kept in ${TMPDIR:-/tmp}/palvoro_draw_failed.png"
  echo "--- palvoro output"; cat "$work/out.txt" "$work/err.txt" 2>/dev/null
  exit 1
}

# A display number nobody uses (other window tests take 91 and up, 97 and up).
display=""
for n in $(seq 141 190); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "skipped: no free X display"; exit 77; }
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
xdotool getmouselocation >/dev/null 2>&1 || fail "Xvfb did not start"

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
  sleep 0.6
}

# Press at (x1, y1), move to (x2, y2) in eight steps a twentieth of a second apart,
# hold there a moment, release.
drag() {
  local x1=$1 y1=$2 x2=$3 y2=$4 i
  xdotool mousemove --window "$window" "$x1" "$y1"
  sleep 0.2
  xdotool mousedown 1
  sleep 0.2
  for i in 1 2 3 4 5 6 7 8; do
    xdotool mousemove --window "$window" $((x1 + (x2 - x1) * i / 8)) $((y1 + (y2 - y1) * i / 8))
    sleep 0.05
  done
  sleep 0.3
  xdotool mouseup 1
  sleep 0.6
}

click 145 300         # draw: the editor on a white picture
click 180 460         # palette colour 4 (red)
drag 100 100 300 100  # Line is the tool after draw
click 20 341          # Box
drag 150 150 250 250
xdotool mousemove --window "$window" 500 400  # pointer away from what is checked
sleep 0.6
import -window "$window" "$work/shot.png" 2>/dev/null || fail "no screenshot"

# Every checked pixel in one call: "x,y expected" pairs.
red="#AA0000" white="#FFFFFF"
checks=(
  "100,100 $red" "200,100 $red" "300,100 $red" "301,100 $white" "200,101 $white"
  "150,150 $red" "250,150 $red" "150,250 $red" "250,250 $red" "200,150 $red"
  "150,200 $red" "250,200 $red" "200,250 $red" "200,200 $white" "151,151 $white"
  "200,175 $white" "251,200 $white" "200,251 $white" "400,300 $white"
)
for c in "${checks[@]}"; do
  at=${c% *} want=${c#* }
  got=$(convert "$work/shot.png" -crop "1x1+${at%,*}+${at#*,}" -depth 8 txt:- |
    grep -o '#[0-9A-F]\{6\}' | head -n 1)
  [ "$got" = "$want" ] || fail "pixel ($at) is $got, expected $want"
done

click 20 17   # Menu
click 265 300 # stop
for _ in $(seq 100); do kill -0 "$palvoro_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$palvoro_pid" 2>/dev/null; then fail "palvoro did not end after stop"; fi
wait "$palvoro_pid"
status=$?
palvoro_pid=""
[ "$status" -eq 0 ] || fail "exit status $status"
echo "palvoro draw: a line and a box drawn with real drags, no rubber band left"
