#!/usr/bin/env bash
# The display lost under the real palvoro window (the X server killed, as when an
# SSH-forwarded display drops): with unsaved changes the drawing is kept as REDDING1.LBM
# on drive C:, as after a signal, named on standard error, and the status is 1. A line
# being dragged at that moment (a rubber band on the screen) is not in the copy: it
# holds the picture as it was before the drag. Without changes nothing is written.
# Arguments: build directory, source directory. Exit 77 when a tool is missing.
set -u
# shellcheck source=lib/window_test.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib/window_test.sh"
window_test "${1:?build directory}" ilbmtoppm

# The colour of picture pixel (x, y) in a PPM file, as #RRGGBB.
ppm_pixel() {
  convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}'
}

# lose NAME SERVER-SIGNAL DRAW(yes|no): palvoro on a fresh server, the server ended by
# SERVER-SIGNAL with palvoro in the middle of a drag (DRAW=yes) or on the title menu.
lose() {
  local name=$1 server_signal=$2 draw=$3 drive="$work/drive-$1"
  mkdir -p "$drive"
  [ -n "$xvfb_pid" ] || start_xvfb
  start_palvoro "$name" "$drive"
  if [ "$draw" = yes ]; then
    click 145 300 # draw
    within "$soon" pixel_is "$window" 300 200 "#FFFFFF" || fail "$name: draw did not open the editor"
    drag 100 100 300 200
    within "$soon" pixel_is "$window" 200 150 "#000000" || fail "$name: the line is not on the screen"
    # A second line, held: its rubber band (XOR) crosses the first line at (200, 150),
    # turning it white there.
    xdotool mousemove --window "$window" 200 100
    xdotool mousedown 1
    xdotool mousemove --window "$window" 200 130 mousemove --window "$window" 200 250
    within "$soon" pixel_is "$window" 200 120 "#000000" || fail "$name: no rubber band"
    within "$soon" pixel_is "$window" 200 150 "#FFFFFF" || fail "$name: the band does not cross"
  fi
  kill -"$server_signal" "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=""
  wait_exit "$app_pid" "$soon" || fail "$name: palvoro outlived its display"
  app_pid=""
  [ "$status" -eq 1 ] || fail "$name: status $status after the display was lost, expected 1"
  grep -q "the display was lost" "$work/$name.err.txt" || fail "$name: the lost display is not reported"
  local copy="$drive/REDDING1.LBM"
  if [ "$draw" = no ]; then
    [ -z "$(ls -A "$drive")" ] || fail "$name: without a drawing it wrote $(ls "$drive")"
    return
  fi
  [ "$(stat -c %s "$copy" 2>/dev/null)" = 153738 ] || fail "$name: no rescue copy ($(ls "$drive"))"
  grep -q 'REDDING1.LBM' "$work/$name.err.txt" || fail "$name: the copy is not named on stderr"
  ilbmtoppm "$copy" 2>/dev/null >"$work/$name.ppm" || fail "$name: netpbm refused the copy"
  # Window (x, y) is picture (x - 56, y): the first line whole and black, no band.
  local at got
  for at in 44,100 144,150 244,200; do
    got=$(ppm_pixel "$work/$name.ppm" "${at%,*}" "${at#*,}")
    [ "$got" = "#000000" ] || fail "$name: copy pixel ($at) is $got, not the line's black"
  done
  for at in 144,120 144,200 144,249; do
    got=$(ppm_pixel "$work/$name.ppm" "${at%,*}" "${at#*,}")
    [ "$got" = "#FCFCFC" ] || fail "$name: copy pixel ($at) is $got: the rubber band is in the copy"
  done
}

lose drag KILL yes
lose title TERM no
echo "palvoro lost display: a drawing is kept as REDDING1.LBM without the rubber band, status 1"
