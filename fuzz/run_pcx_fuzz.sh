#!/usr/bin/env bash
# Builds the PCX reader's fuzzer with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer), makes its seed corpus and runs it.
# Usage: fuzz/run_pcx_fuzz.sh [seconds=60] [build dir=build-fuzz]
# Exits non-zero when the fuzzer finds anything; the crashing input is left in the
# build dir's fuzz/pcx_findings folder.
set -euo pipefail
seconds="${1:-60}"
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
build="${2:-$source_dir/build-fuzz}"
cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DPV_FUZZ=ON -DPV_SANITIZE=ON -DPV_BENCH=OFF -DPV_WINDOW=OFF >/dev/null
ninja -C "$build" pcx_fuzz
corpus="$build/fuzz/pcx_corpus"
findings="$build/fuzz/pcx_findings"
rm -rf "$corpus"
mkdir -p "$findings"
bash "$source_dir/fuzz/make_pcx_corpus.sh" "$corpus/seeds"
mkdir -p "$corpus/grown"
"$build/fuzz/pcx_fuzz" -max_total_time="$seconds" -max_len=200000 -artifact_prefix="$findings/" \
  "$corpus/grown" "$corpus/seeds"
