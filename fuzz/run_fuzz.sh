#!/usr/bin/env bash
# Builds one picture reader's fuzzer (fuzz/NAME_fuzz.cpp) with clang (libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer), makes its seed corpus with
# fuzz/make_NAME_corpus.sh and runs it.
# Usage: fuzz/run_fuzz.sh NAME [seconds=60] [build dir=build-fuzz]
# Exits non-zero when the fuzzer finds anything; the crashing input is left in the
# build dir's fuzz/NAME_findings folder.
set -euo pipefail
name="${1:?usage: run_fuzz.sh NAME [seconds] [build dir]}"
seconds="${2:-60}"
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${3:-$source_dir/build-fuzz}")"

# Longest input each fuzzer tries.
case "$name" in
  ilbm) max_len=8192 ;;
  pcx) max_len=200000 ;;
  png) max_len=65536 ;;
  *) echo "run_fuzz.sh: no fuzzer called '$name'" >&2; exit 2 ;;
esac

cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DPV_FUZZ=ON -DPV_SANITIZE=ON -DPV_BENCH=OFF -DPV_WINDOW=OFF >/dev/null
ninja -C "$build" "${name}_fuzz"
corpus="$build/fuzz/${name}_corpus"
findings="$build/fuzz/${name}_findings"
rm -rf "$corpus"
mkdir -p "$findings"
bash "$source_dir/fuzz/make_${name}_corpus.sh" "$corpus/seeds"
mkdir -p "$corpus/grown"
"$build/fuzz/${name}_fuzz" -max_total_time="$seconds" -max_len="$max_len" \
  -artifact_prefix="$findings/" "$corpus/grown" "$corpus/seeds"
