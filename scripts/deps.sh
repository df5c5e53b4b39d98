#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need. As root it runs
# apt-get; otherwise it prints the line to run.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config libsdl2-dev libpng-dev libgtest-dev libgmock-dev
  libbenchmark-dev netpbm imagemagick nasm binutils gcc xvfb xdotool x11-utils xfonts-base evilwm clang
  libclang-rt-14-dev hyperfine scdoc dpkg-dev lintian desktop-file-utils appstream man-db)
exec bash "$(dirname "$0")/install-packages.sh" "${packages[@]}"
