#!/usr/bin/env bash
# What the desktop knows palvoro's window by, under a virtual X server of 1024 x 768: its
# WM_CLASS is the StartupWMClass of the desktop entry, its icon has the pixels of the
# 64 x 64 icon the package installs, and a --scale the display has no room for is brought
# down to the largest that fits, with one line saying so.
# Arguments: build directory, source directory. Exit 77 when a tool is missing.
set -u
# shellcheck source=lib/window_test.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib/window_test.sh"
source_dir=$(cd "${2:?source directory}" && pwd)
build_dir=$(cd "${1:?build directory}" && pwd)
window_test "$build_dir" xprop od
installed_icon="$build_dir/dist/icons/hicolor/64x64/apps/palvoro.png"
[ -s "$installed_icon" ] || fail "no $installed_icon (the dist files are built with everything)"

mkdir -p "$work/drive"
start_palvoro identity "$work/drive"

entry_class=$(sed -n 's/^StartupWMClass=//p' "$source_dir/dist/org.palvoro.Palvoro.desktop")
[ -n "$entry_class" ] || fail "the desktop entry has no StartupWMClass"
wm_class=$(xprop -id "$window" WM_CLASS)
[ "$wm_class" = "WM_CLASS(STRING) = \"$entry_class\", \"$entry_class\"" ] ||
  fail "the window's class is $wm_class, the desktop entry says $entry_class"

# _NET_WM_ICON: width, height, then ARGB words; the PNG as BGRA bytes gives the same words.
xprop -id "$window" -f _NET_WM_ICON 32c '=$0+\n' _NET_WM_ICON |
  sed 's/^[^=]*=//' | tr -d ' ' | tr ',' '\n' >"$work/window_icon.txt"
{
  echo 64
  echo 64
  convert "$installed_icon" -depth 8 bgra:- | od -An -tu4 -w4 -v | tr -d ' '
} >"$work/installed_icon.txt"
[ "$(wc -l <"$work/window_icon.txt")" -eq $((2 + 64 * 64)) ] || fail "the window has no 64 x 64 icon"
cmp -s "$work/window_icon.txt" "$work/installed_icon.txt" ||
  fail "the window's icon differs from the installed one"
click 265 300 # stop
wait_exit "$app_pid" "$soon" || fail "palvoro did not end after stop"
app_pid=""

# --scale 3 is 1920 x 1440: the 1024 x 768 display takes 1 at most.
"$program" --scale 3 --drive "C=$work/drive" >"$work/scaled.out.txt" 2>"$work/scaled.err.txt" &
app_pid=$!
find_window palvoro "$first_screen" || fail "no window with --scale 3"
within "$first_screen" pixel_is "$window" 60 10 "#00AAAA" || fail "no title menu with --scale 3"
geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/^ *Geometry: //p')
[ "$geometry" = 640x480 ] || fail "--scale 3 made a window of $geometry on a 1024 x 768 display"
expected="palvoro: --scale 3 does not fit the display (1024 x 768); using 1"
[ "$(cat "$work/scaled.err.txt")" = "$expected" ] ||
  fail "standard error is '$(cat "$work/scaled.err.txt")', expected '$expected'"
click 265 300
wait_exit "$app_pid" "$soon" || fail "palvoro did not end after stop"
app_pid=""
echo "palvoro identity: WM_CLASS as the desktop entry, the installed icon, --scale clamped"
