#!/usr/bin/env bash
# Builds palvoro and morvane for the browser into build-web/site/: the page (index.html,
# style.css, its ES modules, the manifest and icons), bridge.js, each program's .js and
# .wasm, and the service worker with the site's version written into it. Any static file
# server can serve the folder;
# with --serve this script serves it itself on http://127.0.0.1:8000/.
# The native build (build/) is not touched and does not need this one.
set -euo pipefail
cd "$(dirname "$0")/.."
serve=0
for arg in "$@"; do
  case "$arg" in
    --serve) serve=1 ;;
    -h | --help)
      echo "usage: scripts/web.sh [--serve]"
      exit 0
      ;;
    *)
      echo "web.sh: unknown option '$arg'" >&2
      exit 2
      ;;
  esac
done
bash scripts/web-deps.sh
# Debian's Emscripten runs on whatever node is first on the path; a node from elsewhere
# does not look in Debian's module folder for the modules Emscripten needs.
if [ -z "${NODE_PATH:-}" ] && [ -d /usr/share/nodejs ]; then export NODE_PATH=/usr/share/nodejs; fi
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
cmake --build build-web -j "$(nproc)" --target palvoro_web morvane web_bridge

site=build-web/site
rm -rf "$site"
mkdir -p "$site/icons"
cp web/index.html web/style.css web/manifest.webmanifest web/*.js "$site"/
rm "$site/sw.js"
cp web/icons/*.png "$site/icons/"
cp build-web/web/bridge.js build-web/web/palvoro.js build-web/web/palvoro.wasm "$site"/
cp build-web/converter/morvane.js build-web/converter/morvane.wasm "$site"/

# The service worker keeps every file but the converter's (kept when first used); its
# version is the hash of all the site's files, so any change to them is an update.
core=$(cd "$site" && find . -type f ! -name 'morvane.*' ! -name converter.js | sed 's|^\./||' | sort |
  sed 's/.*/"&"/' | paste -sd, -)
version=$(cd "$site" && find . -type f -print0 | sort -z | xargs -0 sha256sum | sha256sum | cut -c1-16)
sed -e "s/@SITE_VERSION@/$version/" -e "s|\"@CORE_FILES@\"|\"./\",$core|" web/sw.js >"$site/sw.js"
total=$(cat "$site"/*.js "$site"/*.wasm | wc -c)
echo "web.sh: site $version in $site ($total bytes of .js and .wasm)"
if [ "$serve" -eq 1 ]; then
  echo "web.sh: serving on http://127.0.0.1:8000/ (Ctrl+C ends)"
  exec python3 -m http.server 8000 --bind 127.0.0.1 --directory "$site"
fi
