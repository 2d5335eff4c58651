#!/usr/bin/env bash
# Figures of the Windows flavour beside the native build, in one run on one machine: the frame
# work of an attempt (bench_game: median and p99, natively and the cross-built one under Wine),
# the zip sizes, and the dependency build's time cold (as recorded when the cache was filled)
# and cached (a run that finds the cache). Start-up to the language menu is printed by
# tests/windows/teste.mjs (scripts/test-windows.sh). Run scripts/test-windows.sh once first.
set -euo pipefail
cd "$(dirname "$0")/.."
raiz=$PWD
terceiros=${ZENTRIVO_THIRDPARTY:-$raiz/../shared/thirdparty}
if ! ls "$terceiros"/SDL_image-1.2-*.tar.xz >/dev/null 2>&1 || ! command -v wine >/dev/null; then
  echo "Windows figures skipped: no SDL_image 1.2 source in $terceiros, or no Wine"
  exit 0
fi

inicio=$(date +%s.%N)
deps=$(bash platform/windows/dependencias.sh "$terceiros" 2>/dev/null | tail -n1)
cacheado=$(awk -v a="$inicio" -v b="$(date +%s.%N)" 'BEGIN{printf "%.1f", b - a}')
cmake -S . -B build -DZENTRIVO_BENCH=ON >/dev/null
cmake --build build --target bench_game -j2 >/dev/null
cmake --build build-win --target bench_game -j2 >/dev/null

export WINEPREFIX=$raiz/build-win/wine WINEDEBUG=-all LC_ALL=C.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml=;winealsa.drv,winepulse.drv=d"
[ -f "$WINEPREFIX/.pronto" ] || { echo "no Wine prefix: run scripts/test-windows.sh first"; exit 1; }

echo "== native bench_game"
xvfb-run -a -s "-screen 0 1024x768x24" build/bench/bench_game | grep -E '^(frame|bench_game|load)'
echo "== Windows bench_game.exe under Wine"
(cd build-win/testes && SDL_STDIO_REDIRECT=0 xvfb-run -a -s "-screen 0 1024x768x24" wine bench_game.exe) |
  grep -E '^(frame|bench_game|load)' || true

echo "== sizes and times"
for z in build-win/zentrivo-win.zip build-win/torvex2d2-win64.zip; do
  [ -f "$z" ] && echo "$z: $(stat -c %s "$z") bytes ($(du -h "$z" | cut -f1))"
done
[ -f "$deps/.segundos" ] && echo "dependency build, cold: $(cat "$deps/.segundos") s (when $deps was filled)"
echo "dependency build, cached: ${cacheado} s"
