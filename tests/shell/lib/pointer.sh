# Shared by the window tests (sourced, not a test itself): real mouse input through xdotool
# at pixels of $window, with the timing of a hand (a press held for a moment, a drag in
# steps). The tests then wait for what the gesture must show (lib/wait.sh), so nothing
# here sleeps to let the program catch up.

# A press held for a moment at window pixel (x, y).
click() {
  xdotool mousemove --window "$window" "$1" "$2"
  sleep 0.1
  xdotool mousedown 1
  sleep 0.2
  xdotool mouseup 1
}

# Press at (x1, y1), move to (x2, y2) in eight steps a twentieth of a second apart, hold
# there a moment, release.
drag() {
  local x1=$1 y1=$2 x2=$3 y2=$4 i
  xdotool mousemove --window "$window" "$x1" "$y1"
  sleep 0.1
  xdotool mousedown 1
  sleep 0.2
  for i in 1 2 3 4 5 6 7 8; do
    xdotool mousemove --window "$window" $((x1 + (x2 - x1) * i / 8)) $((y1 + (y2 - y1) * i / 8))
    sleep 0.05
  done
  sleep 0.2
  xdotool mouseup 1
}
