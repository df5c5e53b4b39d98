#!/usr/bin/env bash
# Seed corpus for png_fuzz: small pictures that netpbm and ImageMagick write from
# pictures ImageMagick draws (palette PNG files of 1, 2, 4 and 8 bits, interlaced, with
# more than 16 colours), true colour and grey ones, a cut one and a text file.
# Usage: make_png_corpus.sh <folder>
set -euo pipefail
out="$1"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
convert -seed 1 -size 32x8 plasma:fractal +dither -colors 16 -depth 8 a.ppm
convert -seed 2 -size 17x5 plasma:fractal +dither -colors 4 -depth 8 b.ppm
convert -seed 3 -size 24x6 plasma:fractal +dither -colors 2 -depth 8 c.ppm
pnmtopng a.ppm >"$out/palette4.png" 2>/dev/null
pnmtopng -interlace a.ppm >"$out/palette4_interlaced.png" 2>/dev/null
pnmtopng b.ppm >"$out/palette2.png" 2>/dev/null
pnmtopng c.ppm >"$out/palette1.png" 2>/dev/null
convert a.ppm png8:"$out/magick8.png"
convert -seed 4 -size 20x6 plasma:fractal +dither -colors 100 png8:"$out/magick100.png"
convert -seed 5 -size 9x4 plasma:fractal png24:"$out/rgb.png"
pgmramp -lr 12 3 | pnmtopng >"$out/grey.png" 2>/dev/null
head -c 100 "$out/palette4.png" >"$out/cut.png"
printf 'Dit is geen plaatje.\r\n' >"$out/text.png"
