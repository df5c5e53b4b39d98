#!/usr/bin/env bash
# Runs each picture reader's fuzzer for the given number of seconds (default 60) in one
# shared clang build (build-fuzz/). Fails when a fuzzer finds anything.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
for runner in fuzz/run_*_fuzz.sh; do
  echo "== $runner ($seconds s)"
  bash "$runner" "$seconds" "$PWD/build-fuzz"
done
