#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan + UBSan) and runs bounded campaigns: the FMP map
# reader seeded with the conformance maps and their big-endian twins; the Tiled XML and JSON
# readers seeded with Tiled's example maps as Tiled writes them in every encoding; then the public
# API's target, for the newer library and for the older one.
# Usage: scripts/fuzz.sh [SECONDS] [extra libFuzzer options...]   (default 60 s for the FMP
# target; FUZZ_TILED_SECONDS, default 20, for each Tiled target; FUZZ_API_SECONDS, default 10,
# for each API target)
set -euo pipefail
cd "$(dirname "$0")/.."

segundos=${1:-60}
shift || true
saida=${FUZZ_DIR:-build-fuzz}
dados=${ZENTRIVO_TESTDATA:-../shared/testdata}
CXX=${FUZZ_CXX:-clang++}
if ! command -v "$CXX" >/dev/null; then
  echo "fuzz.sh: $CXX not found (install clang and libclang-rt-14-dev)" >&2
  exit 1
fi
mkdir -p "$saida/obj" "$saida/corpus" "$saida/seeds" "$saida/crashes"

flags=(-std=c++17 -g -O1 -DT2D2_MACOS_BUILD -I. -Itests $(sdl-config --cflags))
san=(-fsanitize=address,undefined -fno-sanitize-recover=undefined)
objs=()
# The newer library's units, as the build lists them, so that the target never lags behind it.
fontes=$(grep -o '${CMAKE_SOURCE_DIR}/\(t2d2\|ta2\)/[a-z0-9_/]*\.cpp' cmake/Torvex2D2.cmake |
  sed 's|${CMAKE_SOURCE_DIR}/||' | sort -u)
for src in $fontes; do
  obj="$saida/obj/$(basename "$src" .cpp).o"
  if [ ! -f "$obj" ] || [ "$src" -nt "$obj" ] || [ t2d2/maps/mapa_internal.h -nt "$obj" ] || [ t2d2/maps/mapa_tiled_internal.h -nt "$obj" ]; then
    # Comparison tracing only where the file's bytes are compared: in the loops over cells it
    # would cost most of each run.
    cmp=()
    case "$src" in
      t2d2/maps/mapa_leitura.cpp | t2d2/maps/mapa_tiled.cpp | t2d2/maps/mapa_tmx.cpp | t2d2/maps/mapa_tmj.cpp) ;;
      *) cmp=(-fno-sanitize-coverage=trace-cmp) ;;
    esac
    "$CXX" "${flags[@]}" "${san[@]}" -fsanitize=fuzzer-no-link "${cmp[@]}" -c "$src" -o "$obj"
  fi
  objs+=("$obj")
done
"$CXX" "${flags[@]}" "${san[@]}" -fsanitize=fuzzer fuzz/fuzz_mapa.cpp "${objs[@]}" \
  $(pkg-config --libs SDL_image SDL_mixer sdl pugixml libzstd zlib) -lGL -pthread -o "$saida/fuzz_mapa"
for formato in tmx tmj; do
  json=0
  [ $formato = tmx ] || json=1
  "$CXX" "${flags[@]}" "${san[@]}" -fsanitize=fuzzer -DFUZZ_TILED_JSON=$json fuzz/fuzz_tiled.cpp \
    "${objs[@]}" $(pkg-config --libs SDL_image SDL_mixer sdl pugixml libzstd zlib) -lGL -pthread \
    -o "$saida/fuzz_$formato"
done

if [ -d "$dados/fmp" ]; then
  cp "$dados"/fmp/*.FMP "$dados"/fmp/*.fmp "$dados"/fmp/*.FMA "$saida/seeds/" 2>/dev/null || true
  "$CXX" "${flags[@]}" fuzz/gemeos.cpp -o "$saida/gemeos"
  "$saida/gemeos" "$saida/seeds" "$dados"/fmp/*.FMP "$dados"/fmp/*.fmp "$dados"/fmp/*.FMA
else
  echo "fuzz.sh: no maps in $dados/fmp (set ZENTRIVO_TESTDATA); starting from an empty corpus"
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
"$saida/fuzz_mapa" "$saida/corpus" "$saida/seeds" -max_total_time="$segundos" -max_len=4096 \
  -rss_limit_mb=2048 -artifact_prefix="$saida/crashes/" -print_final_stats=1 "$@"

# Seeds of the Tiled targets: Tiled's example maps with their tilesets embedded, written by Tiled
# itself in each encoding (tests/mac_mapa_tiled.cpp holds the extension that forces them), and
# two small maps of our own so that the campaign starts from something without Tiled.
tiled_segundos=${FUZZ_TILED_SECONDS:-20}
sementes="$saida/seeds-tiled"
mkdir -p "$sementes/tmx" "$sementes/tmj" "$saida/corpus-tmx" "$saida/corpus-tmj"
printf '<map orientation="orthogonal" width="2" height="2" tilewidth="8" tileheight="8"><tileset firstgid="1" tilewidth="8" tileheight="8" tilecount="4" columns="2"><image source="t.png" trans="ff00ff"/><tile id="1"><animation><frame tileid="0" duration="100"/><frame tileid="3" duration="50"/></animation></tile></tileset><layer name="a" width="2" height="2"><data encoding="csv">1,2147483650,2,0</data></layer></map>' \
  > "$sementes/tmx/pequeno.tmx"
printf '{"type":"map","orientation":"orthogonal","width":2,"height":2,"tilewidth":8,"tileheight":8,"infinite":true,"tilesets":[{"firstgid":1,"tilewidth":8,"tileheight":8,"tilecount":4,"columns":2,"image":"t.png"}],"layers":[{"type":"group","layers":[{"type":"tilelayer","name":"a","chunks":[{"x":-2,"y":0,"width":2,"height":1,"data":[1,1073741826]}]}]}]}' \
  > "$sementes/tmj/pequeno.tmj"
if command -v tiled > /dev/null && [ -d /usr/share/doc/tiled/examples ]; then
  t=$(mktemp -d)
  cp -r /usr/share/doc/tiled/examples "$t/ex"
  find "$t/ex" -name '*.gz' -exec gunzip -f {} +
  mkdir -p "$t/cfg/tiled/extensions" "$t/rt"
  chmod 700 "$t/rt"
  sed -n '/^const char\* const EXTENSAO = R"(/,/^)";/p' tests/mac_mapa_tiled.cpp | sed '1d;$d' \
    > "$t/cfg/tiled/extensions/enc.js"
  n=0
  for m in $(find "$t/ex" -name '*.tmx' | sort); do
    n=$((n + 1))
    for f in tmx-csv tmx-zlib tmj-zstd; do
      QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$t/rt" XDG_CONFIG_HOME="$t/cfg" \
        tiled --embed-tilesets --export-map "$f" "$m" "$sementes/${f%%-*}/$n-$f.${f%%-*}" \
        > /dev/null 2>&1 || true
    done
  done
  rm -rf "$t"
else
  echo "fuzz.sh: tiled not found; the Tiled targets start from two small maps"
fi
for formato in tmx tmj; do
  "$saida/fuzz_$formato" "$saida/corpus-$formato" "$sementes/$formato" \
    -max_total_time="$tiled_segundos" -max_len=32768 -dict=fuzz/tiled.dict -rss_limit_mb=2048 \
    -artifact_prefix="$saida/crashes/$formato-" -print_final_stats=1 "$@"
done

# The public API: the newer library's objects as above, the older one's (its own units, without
# the newer modules) compiled apart.
"$CXX" "${flags[@]}" "${san[@]}" -fsanitize=fuzzer fuzz/fuzz_api.cpp "${objs[@]}" \
  $(pkg-config --libs SDL_image SDL_mixer sdl pugixml libzstd zlib) -lGL -pthread -o "$saida/fuzz_api"
mkdir -p "$saida/obj-antiga" "$saida/corpus-api" "$saida/corpus-api-antiga"
antigas=$(sed -n '/^set(TORVEX2D2_SOURCES/,/)/p; /^set(TORVEXAUDIO2_SOURCES/p' cmake/Torvex2D2.cmake |
  grep -o '${CMAKE_SOURCE_DIR}/\(t2d2\|ta2\)/[a-z0-9_/]*\.cpp' | sed 's|${CMAKE_SOURCE_DIR}/||' | sort -u)
flagsAntiga=()
for f in "${flags[@]}"; do [ "$f" = -DT2D2_MACOS_BUILD ] || flagsAntiga+=("$f"); done
objsAntiga=()
for src in $antigas; do
  obj="$saida/obj-antiga/$(basename "$src" .cpp).o"
  if [ ! -f "$obj" ] || [ "$src" -nt "$obj" ]; then
    "$CXX" "${flagsAntiga[@]}" "${san[@]}" -fsanitize=fuzzer-no-link -fno-sanitize-coverage=trace-cmp \
      -c "$src" -o "$obj"
  fi
  objsAntiga+=("$obj")
done
"$CXX" "${flagsAntiga[@]}" "${san[@]}" -fsanitize=fuzzer fuzz/fuzz_api.cpp "${objsAntiga[@]}" \
  $(pkg-config --libs SDL_image SDL_mixer sdl pugixml libzstd zlib) -lGL -pthread -o "$saida/fuzz_api_antiga"
api=${FUZZ_API_SECONDS:-10}
# Every video start leaves SDL 2's own small records behind (see the suppressions).
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0}
"$saida/fuzz_api" "$saida/corpus-api" -max_total_time="$api" -max_len=2048 -len_control=0 -rss_limit_mb=2048 \
  -artifact_prefix="$saida/crashes/api-" -print_final_stats=1 "$@"
"$saida/fuzz_api_antiga" "$saida/corpus-api-antiga" -max_total_time="$api" -max_len=2048 -len_control=0 \
  -rss_limit_mb=2048 -artifact_prefix="$saida/crashes/api-antiga-" -print_final_stats=1 "$@"
