#!/usr/bin/env bash
# Dependencies point downwards only. Reads every project #include and fails on one that
# points up or sideways across these rules:
#   pc/core       the ground floor: includes nothing of the project outside itself
#   pc services   (vga, bios, keyboard, mouse, dos) never the machine, the host or the hosts
#   pc/vga        no other service: they stand on it
#   pc            nothing above the stand-in
#   graphics      only pc and itself
#   ui, files     not the programs
#   paint and converter not each other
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
  rule "$service" 'pc/machine\.h|pc/host\.h|pc/hosts/' "$service is a service: it takes what it uses, not the machine or a host"
done
rule pc/vga 'pc/bios/|pc/keyboard/|pc/mouse/|pc/dos/' 'the adapter is the lowest service: the BIOS, mouse and DOS stand on it'
rule pc 'graphics/|artwork/|files/|ui/|paint/|converter/' 'pc uses nothing above it'
rule graphics 'artwork/|files/|ui/|paint/|converter/' 'graphics uses only pc'
rule ui 'files/|paint/|converter/' 'ui is below the programs and the file code'
rule files 'paint/|converter/' 'files is below the programs'
rule paint 'converter/' 'paint and converter stand side by side'
rule converter 'paint/|ui/' 'paint and converter stand side by side; the converter has no mouse interface'

# The rules must see something: an empty tree or a wrong folder passes nothing.
count=$(grep -rhE '^#include "' pc graphics files ui paint converter 2>/dev/null | wc -l)
if ((count < 100)); then
  echo "FAIL: found only $count project includes under $src"
  exit 1
fi
((failures == 0)) && echo "include layers hold ($count includes checked)"
exit $((failures > 0))
