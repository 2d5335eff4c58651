#!/usr/bin/env bash
# Windows (64-bit, mingw-w64): cross-builds the libraries the game and the library link, once,
# into a cache outside any build folder, and prints that prefix on its last line.
#   bash platform/windows/dependencias.sh <thirdparty folder>
# Sources: Debian's source packages (libsdl1.2 with Debian's patches, sdl-mixer1.2, zlib,
# libpng1.6, libjpeg-turbo, libogg, libvorbis, pugixml, libzstd), fetched by
# scripts/fontes-debian.sh (a private apt configuration), and SDL_image 1.2 from the thirdparty folder
# (checked against the sha256 its README gives). googletest comes from the machine's own
# /usr/src/googletest, for the unit tests only.
# Cache: ${XDG_CACHE_HOME:-~/.cache}/zentrivo/win-deps-<hash>, the hash covering every source
# file, this script, the toolchain file and the compilers' versions; reused while they stay the
# same. SDL is a DLL (LGPL-2.1: a user may replace it); the rest are static libraries.
# Limits: 64-bit only; SDL_mixer without MOD, FLAC, MP3 and MIDI music (the game plays OGG/WAV).
set -euo pipefail

terceiros=$(cd "$1" && pwd)
aqui=$(cd "$(dirname "$0")" && pwd)
ALVO=x86_64-w64-mingw32
cache=${XDG_CACHE_HOME:-$HOME/.cache}/zentrivo
fontes=$cache/fontes-debian
mkdir -p "$fontes"
JOBS=${JOBS:-2}

PACOTES=(libsdl1.2 sdl-mixer1.2 zlib libpng1.6 libjpeg-turbo libogg libvorbis pugixml libzstd)

# ---- Sources -----------------------------------------------------------------------------------
sdlimage=$(ls "$terceiros"/SDL_image-1.2-*.tar.xz 2>/dev/null | head -n1 || true)
[ -n "$sdlimage" ] || { echo "missing: SDL_image 1.2 source (SDL_image-1.2-*.tar.xz) in $terceiros" >&2; exit 3; }
esperado=$(grep -o "$(basename "$sdlimage") .*" "$terceiros/README.md" | grep -oE '[0-9a-f]{64}' | head -n1 || true)
obtido=$(sha256sum "$sdlimage" | cut -d' ' -f1)
if [ -n "$esperado" ] && [ "$esperado" != "$obtido" ]; then
  echo "damaged: $(basename "$sdlimage") has sha256 $obtido, its README says $esperado" >&2
  exit 3
fi

bash "$aqui/../../scripts/fontes-debian.sh" "$fontes" "${PACOTES[@]}"
source "$aqui/../../scripts/dependencias-comum.sh"

ferramentas=$( { $ALVO-gcc-posix --version | head -n1; $ALVO-g++-posix --version | head -n1;
                 dpkg-query -W -f='${Package} ${Version}\n' mingw-w64-common binutils-mingw-w64-x86-64 2>/dev/null || true; } )
hash=$( { somas_fontes "${PACOTES[@]}";
          echo "$obtido"; echo "$ferramentas";
          sha256sum "$aqui/dependencias.sh" "$aqui/mingw-w64.cmake" "$aqui/../../scripts/dependencias-comum.sh" | cut -d" " -f1;
          [ -d /usr/src/googletest ] && dpkg-query -W -f='${Version}\n' googletest 2>/dev/null || true; } |
        sha256sum | cut -c1-16)
prepara_obra "$cache/win-deps-$hash" dependencies

# ---- Build -------------------------------------------------------------------------------------
export PKG_CONFIG_LIBDIR=$P/lib/pkgconfig PKG_CONFIG_PATH=
export CPPFLAGS="-I$P/include" LDFLAGS="-L$P/lib"
export CFLAGS="-O2" CXXFLAGS="-O2"
export CC=$ALVO-gcc-posix CXX=$ALVO-g++-posix AR=$ALVO-ar RANLIB=$ALVO-ranlib
CONFIGURA=()
CM=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$aqui/mingw-w64.cmake" -DT2D2_WIN_DEPS="$P"
    -DCMAKE_INSTALL_PREFIX="$P" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF)
AUTO=(--host=$ALVO --prefix="$P")

faz_zlib() {
  desempacota zlib
  CHOST=$ALVO ./configure --static --prefix="$P"
  make -j"$JOBS" libz.a
  make install
  sed -n '/Copyright (C)/,/madler@alumni/p' zlib.h > "$obra/zlib-licenca.txt"
  licenca "$obra/zlib-licenca.txt" zlib.txt
}
faz_png() {
  desempacota libpng1.6
  cmake -S . -B b "${CM[@]}" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_ROOT="$P" -DZLIB_LIBRARY="$P/lib/libz.a" -DZLIB_INCLUDE_DIR="$P/include"
  cmake --build b -j"$JOBS"
  cmake --install b
  licenca LICENSE libpng.txt
}
faz_jpeg() {
  desempacota libjpeg-turbo
  cmake -S . -B b "${CM[@]}" -DENABLE_SHARED=OFF -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF
  cmake --build b -j"$JOBS"
  cmake --install b
  licenca LICENSE.md libjpeg-turbo.md
  licenca README.ijg libjpeg-turbo-ijg.txt
}
faz_ogg() {
  desempacota libogg
  ./configure "${AUTO[@]}" --disable-shared
  make -j"$JOBS"
  make install
  licenca COPYING libogg.txt
}
faz_vorbis() {
  desempacota libvorbis
  ./configure "${AUTO[@]}" --disable-shared --disable-docs --disable-examples --disable-oggtest \
    --with-ogg="$P"
  make -j"$JOBS"
  make install
  licenca COPYING libvorbis.txt
}
faz_sdl() {
  desempacota libsdl1.2
  ./configure "${AUTO[@]}" --enable-shared --disable-static --disable-rpath
  make -j"$JOBS"
  make install
  licenca COPYING SDL.txt
}
faz_sdlimage() {
  rm -rf "$obra/src/sdlimage"
  mkdir -p "$obra/src/sdlimage"
  tar xJf "$sdlimage" -C "$obra/src/sdlimage" --strip-components=1
  cd "$obra/src/sdlimage"
  SDL_CONFIG=$P/bin/sdl-config ./configure "${AUTO[@]}" --disable-shared --enable-static \
    --with-sdl-prefix="$P" --disable-sdltest --disable-png-shared --disable-jpg-shared \
    --disable-tif --disable-webp --disable-imageio
  make -j"$JOBS" libSDL_image.la
  make install-libLTLIBRARIES install-libSDL_imageincludeHEADERS install-pkgconfigDATA
  licenca COPYING SDL_image.txt
}
faz_mixer() {
  desempacota sdl-mixer1.2
  # Static Vorbis: configure's link check of vorbisfile needs what it links named.
  LIBS="-lvorbis -logg" SDL_CONFIG=$P/bin/sdl-config ./configure "${AUTO[@]}" --disable-shared --enable-static \
    --with-sdl-prefix="$P" --disable-sdltest --enable-music-ogg --disable-music-ogg-shared \
    --disable-music-mod --disable-music-flac --disable-music-mp3 --disable-music-fluidsynth-midi \
    --disable-music-mod-shared --disable-music-midi
  make -j"$JOBS" build/libSDL_mixer.la
  make install-hdrs install-lib
  nm_ogg=$($ALVO-nm "$P/lib/libSDL_mixer.a" | grep -c ' T OGG_' || true)
  [ "$nm_ogg" -gt 0 ] || { echo "SDL_mixer was configured without OGG"; return 1; }
  licenca COPYING SDL_mixer.txt
}
# For the unit tests only: kept apart so that nothing shipped can pick it up.
faz_gtest() {
  [ -d /usr/src/googletest ] || { echo "no /usr/src/googletest: the unit tests will be skipped"; return 0; }
  cmake -S /usr/src/googletest -B "$obra/src/gtest" "${CM[@]}" -DCMAKE_INSTALL_PREFIX="$P/teste" \
    -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=OFF
  cmake --build "$obra/src/gtest" -j"$JOBS"
  cmake --install "$obra/src/gtest"
}

parte zlib faz_zlib
parte libpng faz_png
parte libjpeg faz_jpeg
parte libogg faz_ogg
parte libvorbis faz_vorbis
parte sdl faz_sdl
parte sdl_image faz_sdlimage
parte sdl_mixer faz_mixer
parte zstd faz_zstd
parte pugixml faz_pugixml
parte googletest faz_gtest

# The winpthreads runtime of the -posix compilers is linked into the programs.
for c in /usr/share/doc/mingw-w64-common/copyright /usr/share/doc/gcc-mingw-w64-x86-64-posix-runtime/copyright; do
  [ -f "$c" ] && licenca "$c" mingw-w64-runtime.txt && break
done

rm -rf "$prefixo"
mv "$P" "$prefixo"
# The pkg-config files and sdl-config name the build's prefix: point them at the final one.
grep -rlF "$P" "$prefixo/lib/pkgconfig" "$prefixo/bin" "$prefixo/lib" 2>/dev/null | while read -r f; do
  case "$f" in *.a|*.dll) continue ;; esac
  sed -i "s|$P|$prefixo|g" "$f"
done
touch "$prefixo/.pronto"
echo "$(( $(date +%s) - inicio ))" > "$prefixo/.segundos"
rm -rf "$obra"
echo "dependencies: built in $(cat "$prefixo/.segundos") s into $prefixo" >&2
echo "$prefixo"
