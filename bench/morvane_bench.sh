#!/usr/bin/env bash
# Whole-process time of morvane converting a 640 x 480 ILBM and a 640 x 480 four-plane
# PCX picture (about 620 KB of assembler text each), against netpbm decoding the same
# files. The four commands take turns in several rounds of one hyperfine run each, so a
# change in the machine's load falls on all of them alike. Prints the median over the
# rounds' medians and the ratios morvane / decoder (the aim: at most 0.5).
# Usage: bench/morvane_bench.sh [build dir=build] [runs=100] [rounds=5]
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$source_dir/build}" && pwd)"
runs="${2:-100}"
rounds="${3:-5}"
per_round=$(( (runs + rounds - 1) / rounds ))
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

for round in $(seq "$rounds"); do
  hyperfine -N --warmup 3 --runs "$per_round" --export-csv "times-$round.csv" \
    -n "morvane ILBM" "$morvane picture.lbm ilbm.asm Plaatje" \
    -n "ilbmtoppm" "ilbmtoppm picture.lbm" \
    -n "morvane PCX" "$morvane picture.pcx pcx.asm Plaatje" \
    -n "pcxtoppm" "pcxtoppm picture.pcx" >/dev/null 2>hyperfine.err ||
    { cat hyperfine.err >&2; exit 1; }
done
echo "output sizes: $(wc -c < ilbm.asm) and $(wc -c < pcx.asm) bytes"

# command,mean,stddev,median,user,system,min,max (seconds), one file per round
awk -F, 'FNR > 1 { n[$1]++; median[$1, n[$1]] = $4 }
  function middle(name,   i, j, t, k, v) {
    k = n[name]
    for (i = 1; i <= k; i++) v[i] = median[name, i]
    for (i = 2; i <= k; i++)
      for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
    return k % 2 ? v[(k + 1) / 2] : (v[k / 2] + v[k / 2 + 1]) / 2
  }
  END {
    mi = middle("morvane ILBM"); di = middle("ilbmtoppm")
    mp = middle("morvane PCX"); dp = middle("pcxtoppm")
    printf "medians over %d rounds: morvane ILBM %.2f ms, ilbmtoppm %.2f ms, morvane PCX %.2f ms, pcxtoppm %.2f ms\n",
      n["ilbmtoppm"], mi * 1000, di * 1000, mp * 1000, dp * 1000
    printf "ratio ILBM: %.2f\nratio PCX:  %.2f\n", mi / di, mp / dp
  }' times-*.csv
