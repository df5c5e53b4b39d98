#!/bin/bash
# The real morvane binary with host paths: long names, relative and absolute paths,
# exit codes, the text it prints, and the files it leaves (and does not leave).
# Arguments: build directory, source directory.
set -u
build=$(cd "$1" && pwd)
morvane=$build/converter/morvane
[ -x "$morvane" ] || { echo "no morvane binary"; exit 77; }
for tool in ppmtoilbm ppmtopcx convert; do
  command -v $tool >/dev/null || { echo "$tool missing"; exit 77; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect CODE TEXT -- ARGS...: runs morvane, checks exit code and that stdout holds TEXT.
expect() {
  local code=$1 text=$2
  shift 3
  "$morvane" "$@" > out.txt 2> err.txt
  local got=$?
  [ $got -eq "$code" ] || fail "morvane $*: exit $got, expected $code"
  grep -qF -- "$text" out.txt || { fail "morvane $*: no '$text' in output"; cat out.txt; }
}

mkdir -p "pictures/holiday snaps" output
convert -size 200x100 -seed 5 plasma:fractal +dither -colors 16 source.ppm
ppmtoilbm -fixplanes 4 -nocompress source.ppm > pictures/a-rather-long-picture-name.lbm 2>/dev/null
ppmtoilbm -fixplanes 4 source.ppm > pictures/packed.lbm 2>/dev/null
ppmtopcx -planes=4 source.ppm > "pictures/holiday snaps/beach.pcx" 2>/dev/null
printf 'just some text\n' > pictures/notes.txt
cp -r pictures pictures.before

# Usage: no words, two words.
expect 2 "voorbeeld/example: kostrel test.lbm test.asm tek" --
expect 2 "met de optie \"k\": bewaar kleurkaart" -- only two
# Plain UTF-8 on a pipe: box characters, no escape sequences.
grep -qF "┌" out.txt || fail "no box drawing characters in plain output"
if grep -q $'\e' out.txt; then fail "escape sequences in plain output"; fi

# A long input name, relative; a long output name, absolute.
expect 0 "Bedankt voor het gebruik van dit programma!" -- \
  pictures/a-rather-long-picture-name.lbm "$work/output/a-long-output-name.asm" Vakantie
[ -f output/a-long-output-name.asm ] || fail "long output name not written"
head -c 80 output/a-long-output-name.asm | grep -q "PUBLIC Vakantie" || fail "public name"
[ "$(tail -c 3 output/a-long-output-name.asm)" = "end" ] || fail "file does not end in end"
[ "$(ls output)" = "a-long-output-name.asm" ] || fail "extra files in the output folder: $(ls output)"
diff -r pictures pictures.before > /dev/null || fail "the input folder changed"

# The colour map with "K...", through a link to a file in a folder whose name has a
# space, into the working directory under a short name.
ln -s "pictures/holiday snaps/beach.pcx" beachlink.pcx
expect 0 "Thank you for using this program!" -- beachlink.pcx colours.asm Strand Kleur
[ "$(tr -cd '\n' < colours.asm | wc -c)" -eq 5 ] || fail "colour map form is not six lines"
grep -q "^kkaart db " colours.asm || fail "no kkaart line"

# Quoted paths with spaces are one argument each, as a shell passes them.
expect 0 "Thank you for using this program!" -- \
  "pictures/holiday snaps/beach.pcx" "output/beach in the sun.asm" Strand
head -c 80 "output/beach in the sun.asm" | grep -q "PUBLIC Strand" || fail "path with spaces"

# Linux conventions around the program: --help and --version exit 0.
expect 0 "voorbeeld/example: kostrel test.lbm test.asm tek" -- --help
expect 0 "morvane 1.0" -- --version

# Refusals: exit 1, the message, and no output file.
expect 1 "Sorry, ik ondersteun geen komprimeerde LBM bestanden" -- pictures/packed.lbm out1.asm x
expect 1 "Sorry, dit is geen LBM of PCX bestand ..." -- pictures/notes.txt out2.asm x
expect 1 "Sorry, ik kan het bestand niet openen ..." -- pictures/no-such-picture.pcx out3.asm x
expect 1 "Sorry, ik kan het bestand niet openen ..." -- pictures out4.asm x
expect 1 "fout tijdens openen te bewaren bestand" -- \
  pictures/a-rather-long-picture-name.lbm no/such/folder/out.asm x
for f in out1.asm out2.asm out3.asm out4.asm no; do
  [ -e "$f" ] && fail "$f left behind"
done

# A refused run leaves an existing output file as it was.
echo "keep me" > kept.asm
expect 1 "Sorry, dit is geen LBM of PCX bestand ..." -- pictures/notes.txt kept.asm x
[ "$(cat kept.asm)" = "keep me" ] || fail "an existing output was destroyed by a refused run"
shopt -s nullglob nocaseglob
left=(*.tmp)
[ ${#left[@]} -eq 0 ] || fail "temporary file left: ${left[*]}"

[ $failures -eq 0 ] || exit 1
echo "all morvane command-line checks passed"
