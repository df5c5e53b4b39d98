#!/usr/bin/env bash
# Installs what the browser build and its test need, beside scripts/deps.sh: Debian's
# Emscripten, Chromium for the test, Python for serving the page. As root it runs
# apt-get; otherwise it prints the line to run. The browser test's own npm packages are
# installed by tests/web/run.sh from its lock file.
set -euo pipefail
packages=(emscripten chromium python3 ninja-build cmake)
command -v npm >/dev/null || packages+=(npm)
exec bash "$(dirname "$0")/install-packages.sh" "${packages[@]}"
