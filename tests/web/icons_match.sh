#!/usr/bin/env bash
# The page's icons (web/icons/) are the painter of the artwork, as art_icon draws him for
# the desktop: each one drawn again here at its size and compared pixel for pixel
# (netpbm's reading of both, transparency included), so a change to the artwork cannot
# leave the page with the old picture. Redraw them with the command this prints.
# Arguments: the build folder (with dist/art_icon) and the source folder.
set -euo pipefail
build=$1
source=$2
art_icon=$build/dist/art_icon
[ -x "$art_icon" ] || { echo "icons_match: no $art_icon" >&2; exit 1; }
command -v pngtopam >/dev/null || { echo "icons_match: pngtopam is missing" >&2; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for icon in "$source"/web/icons/palvoro-*.png; do
  size=$(basename "$icon" .png)
  size=${size#palvoro-}
  canvas=appIcon
  [ "$size" -lt 32 ] && canvas=appIconSmall
  "$art_icon" "$work/drawn.png" "$canvas" "$size" "$source/artwork/figures.art" "$source/artwork/app_icon.art"
  if ! cmp -s <(pngtopam -alphapam "$icon") <(pngtopam -alphapam "$work/drawn.png"); then
    echo "icons_match: $icon is not the artwork's painter at $size; redraw it with" >&2
    echo "  $art_icon $icon $canvas $size artwork/figures.art artwork/app_icon.art" >&2
    status=1
  fi
done
echo "icons_match: $(ls "$source"/web/icons/palvoro-*.png | wc -l) icons checked"
exit $status
