#!/usr/bin/env bash
# The Windows flavour of Zentrivo (64-bit), cross-built with mingw-w64, and the library's SDK.
#   bash scripts/windows.sh --build   installs what it needs, builds the dependencies once (into
#                                     a cache outside the build folder), cross-builds and writes
#                                     build-win/zentrivo-win/, build-win/zentrivo-win.zip and
#                                     build-win/torvex2d2-win64.zip, then exits
#   bash scripts/windows.sh           the same, then starts the game under Wine
# Needs ../shared/thirdparty (SDL_image 1.2's source); without it, says so and skips.
# The pictures and sounds come from the native asset generator (the 'assets' target of build/).
set -euo pipefail
cd "$(dirname "$0")/.."
raiz=$PWD

so_constroi=0
[ "${1:-}" = "--build" ] && so_constroi=1

terceiros=${ZENTRIVO_THIRDPARTY:-$raiz/../shared/thirdparty}
if ! ls "$terceiros"/SDL_image-1.2-*.tar.xz >/dev/null 2>&1; then
  echo "Windows build skipped: no SDL_image 1.2 source (SDL_image-1.2-*.tar.xz) in $terceiros"
  exit 0
fi

# The native build's packages (the asset generator), the cross compilers, Wine and the tools
# that fetch and unpack Debian's source packages.
bash scripts/install-deps.sh
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
PACOTES=(gcc-mingw-w64-x86-64 g++-mingw-w64-x86-64 wine64 wine xvfb xauth libgl1-mesa-dri
         xdotool dpkg-dev zip)
falta=()
for p in "${PACOTES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || falta+=("$p")
done
if [ ${#falta[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${falta[@]}" >/dev/null
fi

# shellcheck disable=SC1091
source scripts/ccache-env.sh 2>/dev/null || true
deps=$(bash platform/windows/dependencias.sh "$terceiros" | tail -n1)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null 2>&1 ||
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target assets -j2 >/dev/null
cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE="$raiz/platform/windows/mingw-w64.cmake" \
  -DT2D2_WIN_DEPS="$deps" -DCMAKE_BUILD_TYPE=Release -DZENTRIVO_WIN_RSRC="$raiz/build/rsrc" \
  ${ZENTRIVO_WIN_TESTS:+-DZENTRIVO_TESTS=ON} >/dev/null
cmake --build build-win -j2
cmake --build build-win --target pacotes_windows >/dev/null
echo "Built build-win/zentrivo-win/ (zentrivo.exe), build-win/zentrivo-win.zip and build-win/torvex2d2-win64.zip"

[ $so_constroi -eq 1 ] && exit 0
# Wine in a prefix of its own under the build folder, without its browser and .NET prompts.
export WINEPREFIX=$raiz/build-win/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Preparing a Wine prefix in $WINEPREFIX (once, about 20 s)"
  wineboot -i >/dev/null 2>&1
fi
cd build-win/zentrivo-win
exec wine zentrivo.exe
