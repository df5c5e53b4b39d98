#!/usr/bin/env bash
# Runs every picture reader's fuzzer (fuzz/*_fuzz.cpp) for the given number of seconds
# in one shared clang build. Every fuzzer runs even when an earlier one finds something;
# fails when any of them does (or does not build).
# Usage: scripts/fuzz.sh [seconds=60] [build dir=build-fuzz]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
build="$(realpath -m "${2:-build-fuzz}")"
failed=()
for source in fuzz/*_fuzz.cpp; do
  name="$(basename "$source" _fuzz.cpp)"
  echo "== $name fuzzer ($seconds s)"
  bash fuzz/run_fuzz.sh "$name" "$seconds" "$build" || failed+=("$name")
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing failed: ${failed[*]} (inputs in $build/fuzz/NAME_findings)"
  exit 1
fi
