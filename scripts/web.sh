#!/usr/bin/env bash
# The browser flavour of Zentrivo and of the library's examples.
#   bash scripts/web.sh --build   installs what it needs, builds build-web/zentrivo/ (index.html,
#                                 .js, .wasm, .data), build-web/zentrivo-web.zip and
#                                 build-web/exemplos/, then exits
#   bash scripts/web.sh           the same, then serves build-web on http://127.0.0.1:8000/
#                                 until interrupted
# The pictures and sounds come from the native asset generator (the 'assets' target of build/).
# No threads are used, so any static host serves the folder as it is (no special headers).
set -euo pipefail
cd "$(dirname "$0")/.."

only_build=0
[ "${1:-}" = "--build" ] && only_build=1

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
need=()
command -v emcc >/dev/null || need+=(emscripten)
[ -x /usr/bin/chromium ] || need+=(chromium)
if [ ${#need[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}" nodejs npm >/dev/null ||
    $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi
# The tests' and benchmark's browser driver, at the versions of the lock file.
if [ ! -d tests/web/node_modules/puppeteer-core ]; then
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
fi

# emcc's tools need Debian's node modules.
export NODE_PATH=/usr/share/nodejs

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target assets -j2 >/dev/null
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release \
  -DZENTRIVO_WEB_RSRC="$PWD/build/rsrc" >/dev/null
cmake --build build-web -j2
# The examples' index page shows each one as it runs.
node tests/web/galeria.mjs build-web
echo "Built build-web/zentrivo/index.html, build-web/zentrivo-web.zip and build-web/exemplos/"

[ $only_build -eq 1 ] && exit 0
echo "Serving build-web on http://127.0.0.1:8000/ (the game at /zentrivo/, the examples at /exemplos/); Ctrl-C stops"
cd build-web && exec python3 -m http.server 8000 --bind 127.0.0.1
