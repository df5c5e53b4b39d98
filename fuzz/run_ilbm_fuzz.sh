#!/usr/bin/env bash
# Builds the ILBM reader's fuzzer with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer), makes its seed corpus and runs it.
# Usage: fuzz/run_ilbm_fuzz.sh [seconds=60] [build dir=build-fuzz]
# Exits non-zero when the fuzzer finds anything; the crashing input is left in the
# build dir's fuzz/ilbm_findings folder.
set -euo pipefail
seconds="${1:-60}"
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
build="${2:-$source_dir/build-fuzz}"
cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DPV_FUZZ=ON -DPV_SANITIZE=ON -DPV_BENCH=OFF -DPV_WINDOW=OFF >/dev/null
ninja -C "$build" ilbm_fuzz
corpus="$build/fuzz/ilbm_corpus"
findings="$build/fuzz/ilbm_findings"
rm -rf "$corpus"
mkdir -p "$findings"
bash "$source_dir/fuzz/make_ilbm_corpus.sh" "$corpus/seeds"
mkdir -p "$corpus/grown"
"$build/fuzz/ilbm_fuzz" -max_total_time="$seconds" -max_len=8192 -artifact_prefix="$findings/" \
  "$corpus/grown" "$corpus/seeds"
