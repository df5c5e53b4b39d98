#!/usr/bin/env bash
# Builds the Debian package of palvoro and morvane: a build of its own in build-package/
# with Debian's compiler and linker flags (dpkg-buildflags, all hardening on), then
# cpack. Only the two programs and their files are built, no tests. Arguments go to
# cmake's configure step (a compiler launcher, for example).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
dir=build-package
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
flags() { dpkg-buildflags --get "$1"; }
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=None -DPV_BENCH=OFF \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
  -DCMAKE_C_FLAGS="$(flags CPPFLAGS) $(flags CFLAGS)" \
  -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" "$@" >/dev/null
cmake --build "$dir" -j "$(nproc)" --target palvoro morvane dist_files
rm -f "$dir"/palvoro_*.deb
(cd "$dir" && cpack -G DEB)
ls "$dir"/palvoro_*.deb
