#!/usr/bin/env bash
# The PNG reader's fuzzer; see run_fuzz.sh.
# Usage: fuzz/run_png_fuzz.sh [seconds=60] [build dir=build-fuzz]
exec bash "$(dirname "$0")/run_fuzz.sh" png "$@"
