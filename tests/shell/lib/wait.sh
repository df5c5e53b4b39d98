# Shared by the window tests (sourced, not a test itself): waiting for what the test needs
# to see, with a deadline, instead of sleeping a fixed time. A slow machine still passes
# and a fast one does not wait for nothing.

# The deadlines, in seconds. Generous: a machine busy with a parallel build and other
# tests may starve the X server, the program and the screenshot tools for seconds at a
# time. A passing run waits only as long as the screen takes; a failing one fails at its
# first missed deadline.
soon=30         # what a gesture, a key or a signal must show or end
first_screen=60 # a program's window and first screen after it starts

# within SECONDS COMMAND [ARG]...: runs the command every tenth of a second until it
# succeeds; false once SECONDS have passed without success.
within() {
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -ge "$end" ] && return 1
    sleep 0.1
  done
}

# The colour of pixel (x, y) of window $1 as #RRGGBB, from what the X server shows.
window_pixel() {
  import -window "$1" png:- 2>/dev/null |
    convert png:- -crop "1x1+$2+$3" -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-F]\{6\}' | head -n 1
}

# pixel_is WINDOW X Y #RRGGBB
pixel_is() { [ "$(window_pixel "$1" "$2" "$3")" = "$4" ]; }

# ended PID: the process is gone.
ended() { ! kill -0 "$1" 2>/dev/null; }

# wait_exit PID SECONDS: waits for the process to end and leaves its status in $status;
# false when it is still running at the deadline.
wait_exit() {
  within "$2" ended "$1" || return 1
  wait "$1"
  status=$?
}

# find_window NAME SECONDS: the first window titled exactly NAME that is on the screen,
# in $window (a program may make its window before it shows it); false at once when
# $app_pid, if set, has ended.
find_window() {
  local end=$((SECONDS + $2))
  window=""
  while :; do
    window=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$window" ] && return 0
    [ -n "$app_pid" ] && ended "$app_pid" && return 1
    [ "$SECONDS" -ge "$end" ] && return 1
    sleep 0.1
  done
}

# stable_shot FILE [CROP]: a PNG of the window (cropped to CROP, WxH+X+Y, if given) once
# two shots in a row are the same, so nothing is still being drawn; false after $soon s.
stable_shot() {
  local crop=${2:-} previous="$work/stable.previous.png" end=$((SECONDS + soon))
  while [ "$SECONDS" -lt "$end" ]; do
    if [ -n "$crop" ]; then
      import -window "$window" png:- 2>/dev/null | convert png:- -crop "$crop" +repage "$1"
    else
      import -window "$window" "$1" 2>/dev/null
    fi
    if [ -s "$previous" ] && [ "$(compare -metric AE "$1" "$previous" null: 2>&1 | cut -d' ' -f1)" = "0" ]; then
      rm -f "$previous"
      return 0
    fi
    cp "$1" "$previous"
    sleep 0.1
  done
  return 1
}

# The editor's buttons show their state in the top edge: black when pressed in.
# selected X Y: the button whose top edge passes through window pixel (x, y) is in.
selected() { pixel_is "$window" "$1" "$2" "#000000"; }
