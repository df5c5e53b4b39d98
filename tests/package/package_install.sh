#!/bin/bash
# The Debian package as a user gets it: cpack makes it from this build, dpkg -x unpacks
# it into a scratch root (nothing on the system changes), and the checks look at what
# is inside: control fields, owners and modes, the file list, the desktop entry, the
# AppStream file, the manual pages, the icons, and the installed programs at work.
# lintian, where it is installed, must report no errors.
# Arguments: build directory, source directory.
set -u
build=$(cd "$1" && pwd)
for tool in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli man identify \
  convert compare ppmtoilbm; do
  command -v $tool >/dev/null || { echo "FAIL: $tool missing (scripts/deps.sh installs it)"; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cpack --config "$build/CPackConfig.cmake" -B "$work/out" > "$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; echo "FAIL: cpack"; exit 1; }
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: not one package: ${debs[*]}"; exit 1; }
deb=${debs[0]}
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

# --- control fields
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = palvoro ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), expected $version"
[ "$(field Section)" = graphics ] || fail "Section: $(field Section)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture: $(field Architecture)"
[[ "$(field Maintainer)" =~ ^"De makers van palvoro <"[^@\ ]+@[^@\ ]+">"$ ]] ||
  fail "Maintainer: $(field Maintainer)"
depends=$(field Depends)
for library in libc6 libsdl2-2.0-0 libpng16-16 libstdc++6; do
  [[ ",$depends" =~ [,\ ]"$library"\ \( ]] || fail "Depends has no versioned $library: $depends"
done
[ "$(field Description | wc -l)" -ge 4 ] || fail "no long description"

# --- owners, modes and the file list
dpkg-deb -c "$deb" > "$work/contents"
while read -r mode owner _ _ _ path; do
  [ "$owner" = root/root ] || fail "$path owned by $owner"
  case "$path" in
    */) expected=drwxr-xr-x ;;
    ./usr/bin/*) expected=-rwxr-xr-x ;;
    *) expected=-rw-r--r-- ;;
  esac
  [ "$mode" = "$expected" ] || fail "$path has mode $mode, expected $expected"
done < "$work/contents"

awk '$6 !~ /\/$/ { print $6 }' "$work/contents" | sort > "$work/files"
{
  printf '%s\n' ./usr/bin/morvane ./usr/bin/palvoro \
    ./usr/share/applications/org.palvoro.Palvoro.desktop \
    ./usr/share/doc/palvoro/README.md ./usr/share/doc/palvoro/changelog.gz \
    ./usr/share/doc/palvoro/copyright ./usr/share/lintian/overrides/palvoro \
    ./usr/share/man/man1/morvane.1.gz ./usr/share/man/man1/palvoro.1.gz \
    ./usr/share/metainfo/org.palvoro.Palvoro.metainfo.xml
  for size in 16 32 48 64 128 256; do
    echo "./usr/share/icons/hicolor/${size}x${size}/apps/palvoro.png"
  done
} | sort > "$work/expected"
diff "$work/expected" "$work/files" > "$work/files.diff" ||
  { fail "file list (< expected, > in the package):"; cat "$work/files.diff"; }

root=$work/root
dpkg -x "$deb" "$root" || { echo "FAIL: dpkg -x"; exit 1; }
share=$root/usr/share

# --- desktop entry and AppStream file
desktop=$share/applications/org.palvoro.Palvoro.desktop
out=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$out" ] || fail "desktop-file-validate: $out"
grep -qx 'Exec=palvoro' "$desktop" || fail "desktop entry: Exec is not palvoro"
grep -qx 'Icon=palvoro' "$desktop" || fail "desktop entry: Icon is not palvoro"
grep -q '^Categories=\(.*;\)\?Graphics;' "$desktop" || fail "desktop entry: not in Graphics"
metainfo=$share/metainfo/org.palvoro.Palvoro.metainfo.xml
out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
if grep -q '^[EW]:' <<< "$out"; then fail "appstreamcli validate: $out"; fi
grep -q '<launchable type="desktop-id">org.palvoro.Palvoro.desktop</launchable>' "$metainfo" ||
  fail "AppStream file does not launch the desktop entry"

# --- manual pages: no warnings, and the sections each page must have
declare -A sections=(
  [palvoro]="SYNOPSIS OPTIONS KEYS DRIVES FILES EXIT.STATUS SIGNALS EXAMPLES"
  [morvane]="SYNOPSIS OUTPUT.FORMAT EXIT.STATUS EXAMPLES")
declare -A phrases=(
  [palvoro]="--drive --renderer --scaler Alt+Enter Ctrl+F5 Escape REDDING1.LBM 130 143 129"
  [morvane]="--help --version .model.small kkaart")
for page in palvoro morvane; do
  file=$share/man/man1/$page.1.gz
  text=$(MANWIDTH=80 man --warnings -l "$file" 2> "$work/man.err")
  [ -s "$work/man.err" ] && { fail "man --warnings -l $page:"; cat "$work/man.err"; }
  grep -q "^NAME" <<< "$text" && grep -q "^ *$page - " <<< "$text" || fail "$page(1) has no NAME line"
  for section in ${sections[$page]}; do
    grep -q "^$section\$" <<< "$text" || fail "$page(1) has no section $section"
  done
  for phrase in ${phrases[$page]}; do
    grep -q -- "$phrase" <<< "$text" || fail "$page(1) does not mention $phrase"
  done
done

# --- icons: square, transparent ground, whole multiples of the same pixels
icon() { echo "$share/icons/hicolor/$1x$1/apps/palvoro.png"; }
for size in 16 32 48 64 128 256; do
  [ "$(identify -format '%w %h' "$(icon $size)")" = "$size $size" ] || fail "icon $size is not $size x $size"
  [ "$(convert "$(icon $size)" -format '%[fx:p{0,0}.a]' info:)" = 0 ] ||
    fail "icon $size: corner not transparent"
done
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }
for size in 64 128 256; do
  convert "$(icon 32)" -filter point -resize $((size / 32 * 100))% "$work/up.png"
  same "$work/up.png" "$(icon $size)" || fail "icon $size is not icon 32 enlarged $((size / 32)) times"
done
convert "$(icon 48)" -crop 32x32+8+8 +repage "$work/middle.png"
same "$work/middle.png" "$(icon 32)" || fail "icon 48 is not icon 32 centred"

# --- the installed programs
"$root/usr/bin/palvoro" --version > "$work/version" 2>&1 || fail "palvoro --version: $(cat "$work/version")"
grep -qx "palvoro $version" "$work/version" || fail "palvoro --version: $(cat "$work/version")"
convert -size 64x40 -seed 3 plasma:fractal +dither -colors 16 "$work/picture.ppm" &&
  ppmtoilbm -fixplanes 4 -nocompress "$work/picture.ppm" > "$work/picture.lbm" 2>/dev/null
(cd "$work" && "$root/usr/bin/morvane" picture.lbm picture.asm Plaatje > morvane.out 2>&1)
status=$?
[ $status -eq 0 ] || { fail "installed morvane: exit $status"; cat "$work/morvane.out"; }
head -4 "$work/picture.asm" 2>/dev/null | tr -d '\r' > "$work/head"
printf '.model small\n.data\nPUBLIC Plaatje\nPlaatje  dw 8,40,b_seg,b_off,g_seg,g_off\n' |
  diff - "$work/head" > /dev/null || { fail "installed morvane's output starts:"; cat "$work/head"; }
[ "$(tail -c 3 "$work/picture.asm" 2>/dev/null)" = end ] || fail "installed morvane's output does not end in end"

# --- lintian, where it is installed: errors fail, the rest is shown
if command -v lintian > /dev/null; then
  lintian --tag-display-limit 0 "$deb" > "$work/lintian" 2>&1
  grep -v '^running with root privileges' "$work/lintian"
  if grep -q '^E:' "$work/lintian"; then fail "lintian reports errors"; fi
  echo "lintian: $(grep -c '^E:' "$work/lintian") errors, $(grep -c '^W:' "$work/lintian") warnings"
else
  echo "lintian not installed: not run"
fi

[ $failures -eq 0 ] && echo "package checks passed"
exit $((failures > 0))
