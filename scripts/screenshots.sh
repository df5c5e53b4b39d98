#!/usr/bin/env bash
# Makes the README's pictures of palvoro anew (docs/*.png): builds the screenshot tool,
# which works the program under the script host, and lets it write them. The same
# sources give the same bytes; commit the pictures when they changed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target readme_screenshots
./build/readme_screenshots docs
git status --short docs 2>/dev/null || true
