#!/usr/bin/env bash
# Seed corpus for ilbm_fuzz: small pictures that netpbm writes from pictures ImageMagick
# draws (plain, compressed, odd widths, other plane counts), and a text file.
# Usage: make_ilbm_corpus.sh <folder>
set -euo pipefail
out="$1"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
n=0
seed() {  # width height colours ppmtoilbm-options...
  local w=$1 h=$2 c=$3
  shift 3
  convert -seed $((n + 1)) -size "${w}x${h}" plasma:fractal -colors "$c" -depth 8 src.ppm
  ppmtoilbm "$@" src.ppm >"$out/seed_$n.lbm" 2>/dev/null
  n=$((n + 1))
}
seed 32 8 16 -fixplanes 4 -nocompress
seed 100 37 16 -fixplanes 4 -nocompress
seed 17 5 16 -fixplanes 4 -nocompress
seed 64 16 16 -fixplanes 4
seed 24 6 8 -fixplanes 3 -nocompress
seed 24 6 16 -fixplanes 8 -nocompress
seed 40 4 4 -nocompress
printf 'Dit is geen plaatje.\r\n' >"$out/seed_text.lbm"
