#!/usr/bin/env bash
# Whole-process time of morvane converting a 640 x 480 ILBM and a 640 x 480 four-plane
# PCX picture (about 620 KB of assembler text each), against netpbm decoding the same
# files, all measured alternately in one hyperfine run. Prints the median times and the
# ratios morvane / decoder (the aim: at most 0.5).
# Usage: bench/morvane_bench.sh [build dir=build] [runs=100]
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$source_dir/build}" && pwd)"
runs="${2:-100}"
morvane="$build/converter/morvane"
[ -x "$morvane" ] || { echo "build $morvane first" >&2; exit 1; }
for tool in hyperfine convert ppmtoilbm ppmtopcx ilbmtoppm pcxtoppm; do
  command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
# A picture ImageMagick draws, reduced to 16 colours: smooth areas and edges, as drawings have.
convert -size 640x480 -seed 3 plasma:fractal +dither -colors 16 picture.ppm
ppmtoilbm -fixplanes 4 -nocompress picture.ppm > picture.lbm 2>/dev/null
ppmtopcx -planes=4 picture.ppm > picture.pcx 2>/dev/null

hyperfine -N --warmup 5 --runs "$runs" --export-csv times.csv \
  -n "morvane ILBM" "$morvane picture.lbm ilbm.asm Plaatje" \
  -n "ilbmtoppm" "ilbmtoppm picture.lbm" \
  -n "morvane PCX" "$morvane picture.pcx pcx.asm Plaatje" \
  -n "pcxtoppm" "pcxtoppm picture.pcx"
echo "output sizes: $(wc -c < ilbm.asm) and $(wc -c < pcx.asm) bytes"

# command,mean,stddev,median,user,system,min,max (seconds)
awk -F, 'NR > 1 { median[$1] = $4 }
  END {
    printf "medians: morvane ILBM %.2f ms, ilbmtoppm %.2f ms, morvane PCX %.2f ms, pcxtoppm %.2f ms\n",
      median["morvane ILBM"] * 1000, median["ilbmtoppm"] * 1000,
      median["morvane PCX"] * 1000, median["pcxtoppm"] * 1000
    printf "ratio ILBM: %.2f\nratio PCX:  %.2f\n",
      median["morvane ILBM"] / median["ilbmtoppm"], median["morvane PCX"] / median["pcxtoppm"]
  }' times.csv
