#!/usr/bin/env bash
# The browser flavour's checks (tests/web/teste.mjs): builds it with scripts/web.sh and drives it
# in headless Chromium against the native build's screens (build/zentrivo, built before).
# Skipped with one line when emscripten, Chromium or the node driver cannot be installed.
set -uo pipefail
cd "$(dirname "$0")/.."

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
if ! command -v emcc >/dev/null || [ ! -x /usr/bin/chromium ]; then
  export DEBIAN_FRONTEND=noninteractive
  { $SUDO apt-get update -qq && $SUDO apt-get install -y -qq --no-install-recommends emscripten chromium; } >/dev/null 2>&1
fi
if ! command -v emcc >/dev/null || [ ! -x /usr/bin/chromium ]; then
  echo "browser checks skipped: emscripten or chromium could not be installed"
  exit 0
fi
if [ ! -d tests/web/node_modules/puppeteer-core ] &&
   ! (cd tests/web && npm ci --no-audit --no-fund --loglevel=error) >/dev/null 2>&1; then
  echo "browser checks skipped: puppeteer-core could not be installed from npm"
  exit 0
fi
bash scripts/web.sh --build || exit 1
node tests/web/teste.mjs "$PWD"
