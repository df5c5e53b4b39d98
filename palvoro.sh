#!/usr/bin/env bash
# Installs what is missing, builds, and starts palvoro in a window. Options after the
# script name go to the window host (try --help).
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target palvoro morvane
exec ./build/paint/palvoro "$@"
