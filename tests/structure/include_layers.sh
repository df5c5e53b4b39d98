#!/usr/bin/env bash
# Dependencies point downwards only. Reads every project #include and fails on one that
# points up or sideways across these rules:
#   pc/core       the ground floor: includes nothing of the project outside itself
#   pc services   (vga, bios, keyboard, mouse, dos) never the machine, the host or the hosts
#   pc/vga        no other service: they stand on it
#   pc            nothing above the stand-in, not the hosts
#   graphics      only pc and itself
#   ui, files     not the programs
#   paint and converter not each other
#   hosts         the outer ring: only pc and themselves; the families (sdl, browser,
#                 script, console) not each other, hosts/realtime none of them
#   the programs  never a host, except their entry points (paint/main.cpp,
#                 converter/main.cpp, the browser's web/palvoro_main.cpp)
# Usage: include_layers.sh <build-dir> <source-dir>
set -u
src=${2:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$src" || exit 1

failures=0
# report <why> <hits>: one failure, with the offending lines, when there are any.
report() {
  [[ -z $2 ]] && return
  echo "FAIL: $1"
  echo "$2" | sed 's/^/  /'
  failures=$((failures + 1))
}
# rule <folder> <regex of forbidden include paths> <why>
rule() {
  report "$3" "$(grep -rnE "^#include \"($2)" "$1" --include='*.h' --include='*.cpp')"
}

report 'pc/core includes only its own headers' \
  "$(grep -rnE '^#include "' pc/core --include='*.h' --include='*.cpp' | grep -vE '#include "pc/core/')"
for service in pc/vga pc/bios pc/keyboard pc/mouse pc/dos; do
  rule "$service" 'pc/machine\.h|pc/host\.h|hosts/' "$service is a service: it takes what it uses, not the machine or a host"
done
rule pc/vga 'pc/bios/|pc/keyboard/|pc/mouse/|pc/dos/' 'the adapter is the lowest service: the BIOS, mouse and DOS stand on it'
rule pc 'hosts/|graphics/|artwork/|files/|ui/|paint/|converter/' 'pc uses nothing above it'
rule graphics 'artwork/|files/|ui/|paint/|converter/' 'graphics uses only pc'
rule ui 'files/|paint/|converter/' 'ui is below the programs and the file code'
rule files 'paint/|converter/' 'files is below the programs'
rule paint 'converter/' 'paint and converter stand side by side'
rule converter 'paint/|ui/' 'paint and converter stand side by side; the converter has no mouse interface'

rule hosts 'graphics/|artwork/|files/|ui/|paint/|converter/|web/' 'the hosts show the PC: they know no program'
families=(realtime sdl browser script console)
for family in "${families[@]}"; do
  others=$(printf '%s\n' "${families[@]}" | grep -vx "$family" | grep -vx realtime | paste -sd'|')
  [[ $family == realtime ]] && others='sdl|browser|script|console'
  rule "hosts/$family" "hosts/($others)/" "hosts/$family uses no other host family: what they share is in hosts/realtime"
done
# Only the entry points choose a host; the rest of the programs never know one exists.
report 'only the entry points of the programs reach the hosts' \
  "$(grep -rnE '^#include "hosts/' graphics artwork ui files paint converter \
       --include='*.h' --include='*.cpp' | grep -vE '^(paint|converter)/main\.cpp:')"

# The rules must see something: an empty tree or a wrong folder passes nothing.
count=$(grep -rhE '^#include "' pc hosts graphics files ui paint converter 2>/dev/null | wc -l)
if ((count < 100)); then
  echo "FAIL: found only $count project includes under $src"
  exit 1
fi
((failures == 0)) && echo "include layers hold ($count includes checked)"
exit $((failures > 0))
