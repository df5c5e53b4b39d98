#!/usr/bin/env bash
# What palvoro's window costs, measured from outside under a private Xvfb: processor time
# from /proc/PID/stat, wake-ups from strace, frames from the X server's DAMAGE reports,
# the time from exec to the title menu from the X server's pixels. Not a test: it prints
# figures and is not run in CI.
#
#   bench/window_bench.sh BUILD [PROGRAM [EXTRA-OPTION]...]
#
# PROGRAM defaults to BUILD/paint/palvoro; give an older binary to compare. Options after
# it go to every run (for example --renderer software). Needs Xvfb, xdotool, strace and
# BUILD/bench/window_probe.
set -u
build=$(cd "${1:?build directory}" && pwd)
program=$(realpath "${2:-$build/paint/palvoro}")
extra=("${@:3}")
probe="$build/bench/window_probe"
for tool in Xvfb xdotool strace; do
  command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 1; }
done
[ -x "$probe" ] || { echo "needs $probe (X11 and Xdamage headers at build time)" >&2; exit 1; }
[ -x "$program" ] || { echo "no $program" >&2; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

# A display number of its own, at random: a number that another sandbox's server holds in
# the shared abstract socket space would send the clients there.
for _ in 1 2 3 4 5 6; do
  number=$((200 + RANDOM % 30000))
  : >"$work/display"
  Xvfb ":$number" -displayfd 3 -noreset -screen 0 2048x1600x24 -nolisten tcp \
    3>"$work/display" 2>"$work/xvfb.txt" &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  if [ -s "$work/display" ] && ! grep -q "already running\|failed" "$work/xvfb.txt"; then
    pids+=("$xvfb")
    break
  fi
  kill "$xvfb" 2>/dev/null
done
export DISPLAY=":$number"
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# start SCALE [OPTION]...: palvoro on a fresh drive, $app and $window set once the title
# menu is on the screen.
app=""
window=""
start() {
  local scale=$1
  shift
  mkdir -p "$work/drive"
  (cd "$work/drive" && exec "$program" --scale "$scale" --drive "C=$work/drive" \
    "${extra[@]}" "$@" >/dev/null 2>>"$work/stderr.txt") &
  app=$!
  pids+=("$app")
  window=""
  for _ in $(seq 200); do
    window=$(xdotool search --onlyvisible --name '^palvoro$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.05
  done
  [ -n "$window" ] || { echo "no window" >&2; exit 1; }
  # The title menu's backdrop, colour 3, at window pixel (60, 10) times the scale.
  for _ in $(seq 200); do
    [ "$("$probe" pixel "$window" $((60 * scale)) $((10 * scale)) 2>/dev/null)" = "00AAAA" ] &&
      return 0
    sleep 0.05
  done
  echo "no title menu" >&2
  exit 1
}
stop() {
  kill "$app" 2>/dev/null
  wait "$app" 2>/dev/null
  app=""
}

# cpu_over SECONDS: palvoro's processor use over the next SECONDS, in percent of a core.
cpu_over() {
  local before after
  before=$(cpu_ticks "$app")
  sleep "$1"
  after=$(cpu_ticks "$app")
  awk -v d=$((after - before)) -v t="$ticks" -v s="$1" 'BEGIN { printf "%.2f", 100 * d / (t * s) }'
}

# A chain of pointer moves SECONDS long, RATE a second, back and forth along a line from
# (x1, y) to (x2, y) of the window, in one xdotool process.
moves() {
  local seconds=$1 rate=$2 x1=$3 x2=$4 y=$5 i n delay args=()
  n=$((seconds * rate))
  delay=$(awk -v r="$rate" 'BEGIN { printf "%.4f", 1 / r }')
  for ((i = 0; i < n; i++)); do
    local step=$((i % 40)) x
    if [ $step -lt 20 ]; then x=$((x1 + (x2 - x1) * step / 20)); else x=$((x2 - (x2 - x1) * (step - 20) / 20)); fi
    args+=(mousemove --window "$window" "$x" "$y" sleep "$delay")
  done
  xdotool "${args[@]}"
}

click_at() {
  xdotool mousemove --window "$window" "$1" "$2" mousedown 1 sleep 0.15 mouseup 1
  sleep 0.6
}

echo "program: $program ${extra[*]}"

# --- idle ------------------------------------------------------------------------------
start 1
sleep 2
echo "idle on the title menu, 20 s:        $(cpu_over 20) % of a core"
timeout -s INT 10 strace -c -f -p "$app" -o "$work/strace.txt" >/dev/null 2>&1
wakeups=$(awk '$NF ~ /^(poll|ppoll|select|pselect6|nanosleep|clock_nanosleep|epoll_wait|epoll_pwait|futex)$/ { n += $4 }
  END { printf "%.0f", n / 10 }' "$work/strace.txt")
calls=$(awk '$NF == "total" { printf "%.0f", $4 / 10 }' "$work/strace.txt")
echo "wake-ups while idle (strace -c -f):    $wakeups /s ($calls system calls /s)"
click_at 145 300 # draw
sleep 2
echo "idle in the editor, 20 s:            $(cpu_over 20) % of a core"
stop

# --- hovering over the menu ------------------------------------------------------------
for scale in 2 3; do
  start "$scale"
  sleep 1
  moves 10 60 $((100 * scale)) $((540 * scale)) $((200 * scale)) &
  mover=$!
  echo "hover, 60 moves/s, scale $scale, 10 s:   $(cpu_over 10) % of a core"
  wait "$mover"
  stop
done

# --- dragging a freehand stroke ---------------------------------------------------------
start 1
click_at 145 300 # draw
click_at 20 304  # freehand
xdotool mousemove --window "$window" 100 100 mousedown 1
sleep 0.3
moves 7 120 100 600 200 &
mover=$!
sleep 1
echo "dragging a freehand stroke, 5 s:     $("$probe" frames "$window" 5)"
wait "$mover"
xdotool mouseup 1
stop

# --- the magnifier: the editor at 1x and at 4x (Ctrl+= three times) ---------------------
for level in 1 4; do
  start 2
  click_at 290 600 # draw
  xdotool mousemove --window "$window" 600 400
  steps=$([ "$level" = 4 ] && echo 3 || echo 0)
  for ((i = 0; i < steps; i++)); do xdotool key ctrl+equal; done
  sleep 2
  echo "idle in the editor at ${level}x, scale 2, 10 s: $(cpu_over 10) % of a core"
  moves 20 60 200 1200 400 &
  mover=$!
  echo "hover in the editor at ${level}x, scale 2, 20 s: $(cpu_over 20) % of a core"
  wait "$mover"
  click_at 40 608 # freehand
  xdotool mousemove --window "$window" 200 300 mousedown 1
  sleep 0.3
  moves 7 120 200 1100 300 &
  mover=$!
  sleep 1
  echo "freehand stroke at ${level}x, scale 2, 5 s: $("$probe" frames "$window" 5)"
  wait "$mover"
  xdotool mouseup 1
  stop
done

# --- exec to the title menu ------------------------------------------------------------
times=()
for _ in $(seq 7); do
  t=$("$probe" shown palvoro 60 10 00aaaa -- "$program" --scale 1 --speed max \
    --drive "C=$work/drive" "${extra[@]}" 2>/dev/null) && times+=("$t")
done
median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }')
echo "exec to the title menu, --speed max:  $median ms (median of ${#times[@]}: ${times[*]})"
if [ -s "$work/stderr.txt" ]; then
  echo "standard error of the runs:"
  sort "$work/stderr.txt" | uniq -c
fi
