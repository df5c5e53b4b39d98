#!/usr/bin/env bash
# Seed corpus for pcx_fuzz: small pictures that netpbm and ImageMagick write from pictures
# ImageMagick draws (four planes, one bit, eight bits with 16 and with more colours, odd
# widths), a cut one and a text file.
# Usage: make_pcx_corpus.sh <folder>
set -euo pipefail
out="$1"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
convert -seed 1 -size 32x8 plasma:fractal +dither -colors 16 -depth 8 a.ppm
convert -seed 2 -size 17x5 plasma:fractal +dither -colors 16 -depth 8 b.ppm
convert -seed 3 -size 24x6 plasma:fractal +dither -colors 2 -depth 8 c.ppm
ppmtopcx -planes=4 a.ppm >"$out/planes4.pcx" 2>/dev/null
ppmtopcx -planes=4 b.ppm >"$out/planes4_odd.pcx" 2>/dev/null
ppmtopcx -8bit b.ppm >"$out/bits8_16.pcx" 2>/dev/null
ppmtopcx c.ppm >"$out/bits1.pcx" 2>/dev/null
convert a.ppm +dither -colors 16 "$out/magick16.pcx"
convert -seed 4 -size 20x6 plasma:fractal +dither -colors 100 "$out/magick100.pcx"
head -c 200 "$out/planes4.pcx" >"$out/cut.pcx"
printf 'Dit is geen plaatje.\r\n' >"$out/text.pcx"
