#!/usr/bin/env bash
# Whole-process time of morvane converting a 640 x 480 ILBM and a 640 x 480 four-plane
# PCX picture (about 620 KB of assembler text each, 780-800 KB in the other dialects), in
# every dialect (--syntax masm, nasm, gas, c), against
#   - the floor (bench/asm_floor.cpp): the same text from the same file with nothing but
#     the host work the job needs, written the same safe way;
#   - netpbm decoding the same files (ilbmtoppm, pcxtoppm).
# First it checks that the floor's output is byte for byte morvane's in every dialect.
# Then all commands take turns in one run: every round runs each once, in a shuffled order, so a
# change in the machine's load falls on all of them alike. A ratio is the median over
# the rounds of the ratio of the two runs in one round, for processor time (user +
# system) and for wall time.
# Usage: bench/morvane_bench.sh [build dir=build] [rounds=200]
# MORVANE=path measures another morvane binary (an older build, say) in the same way.
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$source_dir/build}" && pwd)"
rounds="${2:-200}"
morvane="${MORVANE:-$build/converter/morvane}"
floor="$build/bench/asm_floor"
for program in "$morvane" "$floor"; do
  [ -x "$program" ] || { echo "build $program first" >&2; exit 1; }
done
for tool in python3 convert ppmtoilbm ppmtopcx ilbmtoppm pcxtoppm; do
  command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
# A picture ImageMagick draws, reduced to 16 colours: smooth areas and edges, as drawings have.
convert -size 640x480 -seed 3 plasma:fractal +dither -colors 16 picture.ppm
ppmtoilbm -fixplanes 4 -nocompress picture.ppm > picture.lbm 2>/dev/null
ppmtopcx -planes=4 picture.ppm > picture.pcx 2>/dev/null

syntaxes="masm nasm gas c"
for syntax in $syntaxes; do
  for kind in lbm pcx; do
    "$morvane" --syntax "$syntax" "picture.$kind" "morvane.$kind.$syntax" Plaatje > /dev/null
    "$floor" --syntax "$syntax" "picture.$kind" "floor.$kind.$syntax" Plaatje
    cmp -s "morvane.$kind.$syntax" "floor.$kind.$syntax" ||
      { echo "the floor's $syntax output differs from morvane's for the $kind picture" >&2; exit 1; }
  done
  echo "$syntax: $(wc -c < "morvane.lbm.$syntax") bytes (ILBM), $(wc -c < "morvane.pcx.$syntax") bytes (PCX), the floor's the same"
done

python3 - "$rounds" "$morvane" "$floor" "$(command -v ilbmtoppm)" "$(command -v pcxtoppm)" <<'EOF'
import os, random, statistics, sys, time

rounds, morvane, floor, ilbmtoppm, pcxtoppm = int(sys.argv[1]), *sys.argv[2:6]
syntaxes = ["masm", "nasm", "gas", "c"]
commands = {"ilbmtoppm": [ilbmtoppm, "picture.lbm"], "pcxtoppm": [pcxtoppm, "picture.pcx"]}
for syntax in syntaxes:
    for kind, file in (("ILBM", "lbm"), ("PCX", "pcx")):
        for name, program in (("morvane", morvane), ("floor", floor)):
            commands[f"{name} {kind} {syntax}"] = [program, "--syntax", syntax, f"picture.{file}",
                                                   f"{name}.{file}.{syntax}", "Plaatje"]
quiet = [(os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0),
         (os.POSIX_SPAWN_OPEN, 2, os.devnull, os.O_WRONLY, 0)]

def run(argv):
    start = time.perf_counter()
    pid = os.posix_spawn(argv[0], argv, os.environ, file_actions=quiet)
    _, status, usage = os.wait4(pid, 0)
    wall = time.perf_counter() - start
    if status != 0:
        sys.exit(f"{argv} failed")
    return usage.ru_utime + usage.ru_stime, wall

shuffle = random.Random(7)
names = list(commands)
times = {name: [] for name in names}
for n in range(rounds + 5):  # the first five warm the caches and are not counted
    shuffle.shuffle(names)
    for name in names:
        t = run(commands[name])
        if n >= 5:
            times[name].append(t)

def median(name, what):
    return statistics.median(t[what] for t in times[name]) * 1000

def ratio(a, b, what):
    return statistics.median(x[what] / y[what] for x, y in zip(times[a], times[b]) if y[what] > 0)

print(f"medians over {rounds} rounds      cpu ms   wall ms")
for name in commands:
    print(f"  {name:<22} {median(name, 0):8.2f}  {median(name, 1):8.2f}")
print("ratios (median of the rounds' ratios)         cpu    wall   target")
pairs = [(f"morvane {kind} {syntax}", f"floor {kind} {syntax}", "<= 1.3")
         for syntax in syntaxes for kind in ("ILBM", "PCX")]
pairs += [("morvane ILBM masm", "ilbmtoppm", "<= 0.75"), ("morvane PCX masm", "pcxtoppm", "<= 0.45")]
for a, b, target in pairs:
    print(f"  {a + ' / ' + b:<40} {ratio(a, b, 0):6.2f}  {ratio(a, b, 1):6.2f}   {target}")
EOF
