# Shared by the window tests (sourced, not a test itself): what every test of the real
# palvoro window does first, and the start of the program. Sourcing it brings in the
# deadlines and waits (wait.sh), the scratch folder, the server and the cleanup (xvfb.sh)
# and the mouse gestures (pointer.sh).
lib=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=wait.sh
. "$lib/wait.sh"
# shellcheck source=xvfb.sh
. "$lib/xvfb.sh"
# shellcheck source=pointer.sh
. "$lib/pointer.sh"

# window_test BUILD [--screen WxHxD] [--wm] [TOOL]...: skips the test (status 77) unless
# Xvfb, xdotool, ImageMagick's import and convert and every TOOL are installed and BUILD
# holds palvoro built with its window ($program); then starts a virtual X server of its own
# (1024x768x24 unless --screen says otherwise), with --wm a window manager on it, and
# goes into the scratch folder $work.
window_test() {
  local build screen=1024x768x24 wm=no tools=(Xvfb xdotool import convert)
  build=$(cd "${1:?build directory}" && pwd) || exit 1
  shift
  while [ $# -gt 0 ]; do
    case $1 in
      --screen)
        screen=$2
        shift
        ;;
      --wm) wm=yes tools+=(evilwm xprop) ;;
      *) tools+=("$1") ;;
    esac
    shift
  done
  require_tools "${tools[@]}"
  program="$build/paint/palvoro"
  [ -x "$program" ] || { echo "skipped: no $program (built without the window host?)"; exit 77; }
  start_xvfb "$screen"
  [ "$wm" = no ] || start_window_manager
  cd "$work" || fail "no scratch folder"
  # What palvoro throws away is kept in the user's state folder: the scratch one here.
  export XDG_STATE_HOME="$work/state"
}

# start_palvoro NAME DRIVE [OPTION]...: palvoro at scale 1 with drive C: on the folder
# DRIVE and the OPTIONs, its standard output in $work/NAME.out.txt and its standard error
# in $work/NAME.err.txt, its process in $app_pid; returns once its window ($window) shows
# the title menu. The bell uses SDL's silent sound driver unless sound_device=yes; with
# nohup=yes the program starts under nohup, SIGHUP ignored.
start_palvoro() {
  local name=$1 drive=$2 sound=(SDL_AUDIODRIVER=dummy) launcher=()
  shift 2
  [ "${sound_device:-no}" = yes ] && sound=()
  [ "${nohup:-no}" = yes ] && launcher=(nohup)
  "${launcher[@]}" env "${sound[@]}" "$program" --scale 1 --drive "C=$drive" "$@" \
    >"$work/$name.out.txt" 2>"$work/$name.err.txt" &
  app_pid=$!
  find_window palvoro "$first_screen" || fail "$name: no palvoro window"
  within "$first_screen" pixel_is "$window" 60 10 "#00AAAA" || fail "$name: no title menu"
}

# stop_palvoro NAME: ends the program from the title menu with stop; fails unless it ends
# with status 0.
stop_palvoro() {
  click 265 300 # stop
  wait_exit "$app_pid" "$soon" || fail "$1: palvoro did not end after stop"
  app_pid=""
  [ "$status" -eq 0 ] || fail "$1: exit status $status"
}
