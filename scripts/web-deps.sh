#!/usr/bin/env bash
# Installs what the browser build and its test need, beside scripts/deps.sh: Debian's
# Emscripten, Chromium for the test, Python for serving the page. As root it runs
# apt-get; otherwise it prints the line to run. The browser test's own npm packages are
# installed by tests/web/run.sh from its lock file.
set -euo pipefail
packages=(emscripten chromium python3 ninja-build cmake)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
command -v npm >/dev/null || missing+=(npm)
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "Missing packages. Install them with:" >&2
  echo "  sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
