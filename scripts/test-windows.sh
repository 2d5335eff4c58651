#!/usr/bin/env bash
# The Windows flavour's checks under Wine: builds it (scripts/windows.sh --build), runs the
# cross-built unit tests, plays the game by keys against the native build's screens, and checks
# its sound, its log file, its zip and its handling of missing or damaged assets
# (tests/windows/teste.mjs). Self-installing; skipped with one line where Wine or the
# third-party sources are missing. Exits non-zero when a check fails.
set -uo pipefail
cd "$(dirname "$0")/.."
raiz=$PWD

terceiros=${ZENTRIVO_THIRDPARTY:-$raiz/../shared/thirdparty}
if ! ls "$terceiros"/SDL_image-1.2-*.tar.xz >/dev/null 2>&1; then
  echo "Windows checks skipped: no SDL_image 1.2 source (SDL_image-1.2-*.tar.xz) in $terceiros"
  exit 0
fi
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
if ! command -v wine >/dev/null || ! command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
  export DEBIAN_FRONTEND=noninteractive
  { $SUDO apt-get update -qq && $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
      --no-install-recommends gcc-mingw-w64-x86-64 g++-mingw-w64-x86-64 wine64 wine xvfb xauth \
      libgl1-mesa-dri xdotool dpkg-dev zip; } >/dev/null 2>&1
fi
if ! command -v wine >/dev/null || ! command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
  echo "Windows checks skipped: Wine or the mingw-w64 compilers could not be installed"
  exit 0
fi

falhas=0
# The game's folder and zips, then the unit tests of the same configuration.
ZENTRIVO_WIN_TESTS=1 bash scripts/windows.sh --build || exit 1
cmake --build build-win --target testes_windows -j2 >/dev/null || { echo "FAIL building the unit tests for Windows"; exit 1; }
# The native game, whose screens and log lines the Windows one is compared with.
cmake --build build --target zentrivo -j2 >/dev/null || exit 1

# Wine in a prefix of its own under the build folder: no browser or .NET prompts, no audio
# drivers (the disk driver records the sound), and windows Wine leaves to the program
# (Managed=N: a start and an exit take a second instead of several).
export WINEPREFIX=$raiz/build-win/wine WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winealsa.drv,winepulse.drv=d"
export LC_ALL=C.UTF-8
if [ ! -f "$WINEPREFIX/.pronto" ]; then
  rm -rf "$WINEPREFIX"
  inicio=$(date +%s)
  wineboot -i >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
  wineserver -w
  touch "$WINEPREFIX/.pronto"
  echo "Wine prefix made in $(( $(date +%s) - inicio )) s"
fi

# ---- Unit tests ------------------------------------------------------------------------------
# Each program on a display of its own (they open windows), with the console kept.
xvfb_log=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -auth /dev/null 3>"$xvfb_log" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -s "$xvfb_log" ] && break; sleep 0.1; done
export DISPLAY=:$(head -n1 "$xvfb_log")
rm -f "$xvfb_log"
trap 'kill $xvfb 2>/dev/null; wineserver -k 2>/dev/null' EXIT
echo "unit tests under Wine (left out, as Windows cannot run them: $(sed -n 's/^#   \([a-z_]*\) .*/\1/p' platform/windows/testes.cmake | tr '\n' ' '))"
# Cases where Windows' SDL 1.2 or file system behave otherwise, each with its reason.
diferencas=platform/windows/testes_diferencas.txt
filtro=-$(grep -v "^#" "$diferencas" | awk "NF{print \$1}" | paste -sd: -)
echo "cases left out where Windows differs ($diferencas):"
grep -v '^#' "$diferencas" | awk 'NF{print "  " $0}'
for t in build-win/testes/test_*.exe build-win/testes/mac_*.exe; do
  nome=$(basename "$t" .exe)
  saida=build-win/testes/$nome.log
  inicio=$(date +%s)
  (cd build-win/testes && SDL_STDIO_REDIRECT=0 SDL_AUDIODRIVER=dummy timeout 600 wine "$nome.exe" --gtest_brief=1 "--gtest_filter=$filtro") > "$saida" 2>&1
  estado=$?
  resumo=$(grep -aoE '\[  (PASSED|FAILED)  \] [0-9]+ tests?' "$saida" | tr '\n' ' ')
  if [ $estado -eq 0 ]; then
    echo "ok   $nome (${resumo}$(( $(date +%s) - inicio )) s)"
  else
    echo "FAIL $nome (status $estado; $resumo; log: $saida)"
    # The program's log lines run into GoogleTest's, so the failures are looked for anywhere
    # in a line; CI keeps only this output.
    grep -a -A6 'Failure$' "$saida" | head -40 | sed 's/^/     /'
    grep -aoE '\[  FAILED  \] [^ ]+\.[^ ]+' "$saida" | sort -u | sed 's/^/     /'
    falhas=$((falhas + 1))
  fi
done
wineserver -k 2>/dev/null
kill $xvfb 2>/dev/null
trap - EXIT

# ---- The game --------------------------------------------------------------------------------
if ! node tests/windows/teste.mjs "$raiz"; then
  falhas=$((falhas + 1))
fi

if [ $falhas -gt 0 ]; then
  echo "$falhas Windows check group(s) failed"
  exit 1
fi
echo "Windows checks passed"
