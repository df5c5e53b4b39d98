#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need. As root it runs
# apt-get; otherwise it prints the line to run.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config libsdl2-dev libpng-dev libgtest-dev libgmock-dev
  libbenchmark-dev netpbm imagemagick xvfb xdotool x11-utils xfonts-base evilwm clang
  libclang-rt-14-dev hyperfine scdoc dpkg-dev lintian desktop-file-utils appstream man-db)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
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
