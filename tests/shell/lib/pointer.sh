# Shared by the window tests (sourced, not a test itself): real mouse input through xdotool
# at pixels of $window. After each release the pointer rests $settle seconds (default 0.8)
# so the program has handled one gesture before the next starts.

# A press held for a moment, as a hand would, at window pixel (x, y).
click() {
  xdotool mousemove --window "$window" "$1" "$2"
  sleep 0.2
  xdotool mousedown 1
  sleep 0.3
  xdotool mouseup 1
  sleep "${settle:-0.8}"
}

# Press at (x1, y1), move to (x2, y2) in eight steps a twentieth of a second apart, hold
# there a moment, release.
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
  sleep "${settle:-0.8}"
}
