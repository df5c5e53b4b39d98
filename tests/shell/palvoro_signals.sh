#!/usr/bin/env bash
# Signals to the real palvoro window: SIGINT, SIGTERM and SIGHUP with a drawing on the
# screen leave a rescue copy, REDDING1.LBM on drive C:, that netpbm decodes to the
# drawing; its name goes to standard error; the status is 130, 143 or 129 and the
# credits banner is printed. Without a drawing no file is written. Started with SIGHUP
# ignored (nohup), palvoro keeps ignoring it and draws on.
# Arguments: build directory, source directory. Exit 77 when a tool is missing.
set -u
# shellcheck source=lib/window_test.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib/window_test.sh"
window_test "${1:?build directory}" ilbmtoppm

# run SIGNAL EXPECTED-STATUS DRAW(yes|no) [OPTION]...
run() {
  local sig=$1 expected=$2 draw=$3 drive="$work/drive-$1-$3" log="$work/$1-$3"
  shift 3
  mkdir -p "$drive"
  start_palvoro "$sig-$draw" "$drive" "$@"
  if [ "$draw" = yes ]; then
    click 145 300  # draw
    within "$soon" pixel_is "$window" 300 200 "#FFFFFF" || fail "draw did not open the editor"
    drag 100 100 300 200
    within "$soon" pixel_is "$window" 200 150 "#000000" || fail "the line is not on the screen"
    # Until the release is taken the line is only a rubber band, which the copy leaves
    # out. A second stroke showing means the first one's release was taken.
    drag 100 300 300 300
    within "$soon" pixel_is "$window" 200 300 "#000000" || fail "the second line is not on the screen"
  fi
  kill -"$sig" "$app_pid"
  wait_exit "$app_pid" "$soon" || fail "SIG$sig did not end palvoro"
  app_pid=""
  [ "$status" -eq "$expected" ] || fail "SIG$sig: status $status, expected $expected"
  grep -q "^palvoro 1.0 " "$log.out.txt" || fail "SIG$sig: no banner"
  local copy="$drive/REDDING1.LBM"
  if [ "$draw" = no ]; then
    [ -z "$(ls -A "$drive")" ] || fail "SIG$sig without a drawing wrote $(ls "$drive")"
    [ ! -s "$log.err.txt" ] || fail "SIG$sig without a drawing: $(cat "$log.err.txt")"
    return
  fi
  [ -f "$copy" ] || fail "SIG$sig: no rescue copy ($(ls "$drive"))"
  [ "$(stat -c %s "$copy")" -eq 153738 ] || fail "SIG$sig: the copy is $(stat -c %s "$copy") bytes"
  grep -q 'REDDING1.LBM' "$log.err.txt" || fail "SIG$sig: the copy is not named on stderr"
  [ "$(wc -l <"$log.err.txt")" -eq 1 ] || fail "SIG$sig: stderr is not one line: $(cat "$log.err.txt")"
  ilbmtoppm "$copy" 2>/dev/null >"$log.ppm" || fail "SIG$sig: netpbm refused the copy"
  # The line from window (100, 100) to (300, 200) is picture (44, 100) to (244, 200).
  for at in 44,100 144,150 244,200; do
    got=$(convert "$log.ppm" -crop "1x1+${at%,*}+${at#*,}" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}')
    [ "$got" = "#000000" ] || fail "SIG$sig: copy pixel ($at) is $got, not the line's black"
  done
  # netpbm widens the file's 6-bit white (FCh) no further.
  got=$(convert "$log.ppm" -crop "1x1+300+300" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}')
  [ "$got" = "#FCFCFC" ] || fail "SIG$sig: copy pixel (300,300) is $got, not white"
}

run INT 130 yes
run TERM 143 yes
run HUP 129 yes
run TERM 143 no --speed max # busy programs never wait at this speed: the signal still ends it

# nohup: SIGHUP ignored from the start stays ignored. The program still answers after it
# (a line drawn after the signal shows), and SIGTERM then ends it as usual.
mkdir -p "$work/drive-nohup"
nohup=yes start_palvoro nohup "$work/drive-nohup"
click 145 300 # draw
within "$soon" pixel_is "$window" 300 200 "#FFFFFF" || fail "nohup: draw did not open the editor"
kill -HUP "$app_pid"
drag 100 300 300 300
# The screenshot tool waits for ever on a window that is gone: look at the process first.
draws_on() { ! ended "$app_pid" && pixel_is "$window" 200 300 "#000000"; }
within "$soon" draws_on || fail "nohup: palvoro does not draw on after SIGHUP"
kill -TERM "$app_pid"
wait_exit "$app_pid" "$soon" || fail "nohup: SIGTERM did not end palvoro"
app_pid=""
[ "$status" -eq 143 ] || fail "nohup: status $status after SIGTERM, expected 143"
[ -f "$work/drive-nohup/REDDING1.LBM" ] || fail "nohup: no rescue copy after SIGTERM"
echo "palvoro signals: INT, TERM and HUP keep the drawing as REDDING1.LBM with the right status; an ignored HUP stays ignored"
