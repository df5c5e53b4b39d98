#!/usr/bin/env bash
# Installs what is missing, builds, and starts palvoro in a window, with the folder this
# script is called from as drive C:. Options after the script name go to the window host
# (try --help).
set -euo pipefail
here=$PWD
cd "$(dirname "$0")"
if [ ! -x build/paint/palvoro ]; then
  echo "palvoro.sh: first run: installing what is missing, then building palvoro and morvane in build/ (a minute or two on two free cores)"
fi
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target palvoro morvane
program=$PWD/build/paint/palvoro
cd "$here"
exec "$program" "$@"
