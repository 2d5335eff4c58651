#!/usr/bin/env bash
# The browser flavour: builds with emcc the libraries the page's Tiled reader links (zlib,
# libzstd, pugixml, from Debian's source packages fetched by scripts/fontes-debian.sh), once,
# into a cache outside any build folder, and prints that prefix on its last line.
#   bash platform/web/dependencias.sh
# Cache: ${XDG_CACHE_HOME:-~/.cache}/zentrivo/web-deps-<hash>, the hash covering every source
# file, these scripts and emcc's version; reused while they stay the same. Static libraries.
set -euo pipefail

aqui=$(cd "$(dirname "$0")" && pwd)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/zentrivo
fontes=$cache/fontes-debian
JOBS=${JOBS:-$(nproc)}
PACOTES=(zlib libzstd pugixml)

bash "$aqui/../../scripts/fontes-debian.sh" "$fontes" "${PACOTES[@]}"
source "$aqui/../../scripts/dependencias-comum.sh"

hash=$( { somas_fontes "${PACOTES[@]}"; emcc --version | head -n1;
          sha256sum "$aqui/dependencias.sh" "$aqui/../../scripts/dependencias-comum.sh" | cut -d' ' -f1; } |
        sha256sum | cut -c1-16)
prepara_obra "$cache/web-deps-$hash" "web dependencies"
# emcc's tools need Debian's node modules.
export NODE_PATH=/usr/share/nodejs
CONFIGURA=(emcmake)
CM=(-DCMAKE_INSTALL_PREFIX="$P" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF)

faz_zlib() {
  desempacota zlib
  CFLAGS=-O2 emconfigure ./configure --static --prefix="$P"
  emmake make -j"$JOBS" libz.a
  emmake make install
  sed -n '/Copyright (C)/,/madler@alumni/p' zlib.h > "$obra/zlib-licenca.txt"
  licenca "$obra/zlib-licenca.txt" zlib.txt
}
parte zlib faz_zlib
parte zstd faz_zstd
parte pugixml faz_pugixml

rm -rf "$prefixo"
mv "$P" "$prefixo"
touch "$prefixo/.pronto"
rm -rf "$obra"
echo "web dependencies: built in $(( $(date +%s) - inicio )) s into $prefixo" >&2
echo "$prefixo"
