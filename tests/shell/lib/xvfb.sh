# Shared by the window tests (sourced, not a test itself): a scratch folder, a private
# virtual X server and the cleanup of both.
#
# Sourcing it creates $work and sets an exit trap that ends $app_pid (the program under
# test, when set), the window manager, then the server, and removes $work. start_xvfb
# starts the server and exports DISPLAY; start_window_manager adds a window manager. fail prints its message and every *.txt log in $work, then ends the
# script with status 1; a script that wants more on failure defines on_fail.

# Exit 77 (skipped) unless every named tool is installed.
require_tools() {
  local tool
  for tool; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool missing"; exit 77; }
  done
}

work=$(mktemp -d)
app_pid=""
xvfb_pid=""
wm_pid=""
xvfb_cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap xvfb_cleanup EXIT

fail() {
  local log
  echo "FAIL: $*"
  if declare -F on_fail >/dev/null; then on_fail; fi
  for log in "$work"/*.txt; do
    [ -e "$log" ] && { echo "--- $log"; cat "$log"; }
  done
  exit 1
}

# start_xvfb [WIDTHxHEIGHTxDEPTH]: a server on a display number of its own. Xvfb's own
# choice (-displayfd alone) takes the lowest number free of lock files in this /tmp, and
# servers of other sandboxes, with a /tmp of their own, may hold the same number in the
# shared abstract socket space: clients would then reach the wrong server. So the number
# is drawn at random from a wide range and a server that reports its socket taken is
# replaced. -displayfd still says when the server accepts connections. -noreset: by
# default the server resets whenever its last client leaves, and a program connecting
# during that reset is refused.
start_xvfb() {
  local screen=${1:-1024x768x24} number="" attempt end
  for attempt in 1 2 3 4 5 6; do
    number=$((200 + RANDOM % 30000))
    : >"$work/xvfb.display"
    Xvfb ":$number" -displayfd 3 -noreset -screen 0 "$screen" -nolisten tcp \
      3>"$work/xvfb.display" >"$work/xvfb.txt" 2>&1 &
    xvfb_pid=$!
    end=$((SECONDS + ${soon:-30}))
    while [ "$SECONDS" -lt "$end" ]; do
      [ -s "$work/xvfb.display" ] && break
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    if [ -s "$work/xvfb.display" ] && kill -0 "$xvfb_pid" 2>/dev/null &&
      ! grep -q "already running\|failed" "$work/xvfb.txt"; then
      break
    fi
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
    number=""
  done
  [ -n "$number" ] || fail "Xvfb did not start"
  export DISPLAY=":$number"
  end=$((SECONDS + ${soon:-30}))
  until xdotool getdisplaygeometry >/dev/null 2>&1; do
    [ "$SECONDS" -ge "$end" ] && fail "Xvfb on $DISPLAY does not answer"
    sleep 0.1
  done
}

# start_window_manager: a small window manager (evilwm) on $DISPLAY, for what only a
# window manager does: closing a window on request, full screen by _NET_WM_STATE. Ready
# once it has announced itself on the root window.
start_window_manager() {
  local end=$((SECONDS + ${soon:-30}))
  evilwm -fn fixed >"$work/wm.txt" 2>&1 &
  wm_pid=$!
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
    if ! kill -0 "$wm_pid" 2>/dev/null || [ "$SECONDS" -ge "$end" ]; then
      fail "the window manager did not start"
    fi
    sleep 0.1
  done
}
