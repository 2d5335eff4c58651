#!/usr/bin/env bash
# Builds the tile-map reader's libFuzzer target (clang, ASan + UBSan) and runs a bounded campaign
# seeded with the conformance maps and their big-endian twins; then the public API's target, for
# the newer library and for the older one, each for FUZZ_API_SECONDS (default 10).
# Usage: scripts/fuzz.sh [SECONDS] [extra libFuzzer options...]   (default 60 s)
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
fontes=$(grep -o '${CMAKE_SOURCE_DIR}/\(t2d2\|ta2\)/[a-z0-9_]*\.cpp' cmake/Torvex2D2.cmake |
  sed 's|${CMAKE_SOURCE_DIR}/||' | sort -u)
for src in $fontes; do
  obj="$saida/obj/$(basename "$src" .cpp).o"
  if [ ! -f "$obj" ] || [ "$src" -nt "$obj" ] || [ t2d2/mapa_internal.h -nt "$obj" ]; then
    # Comparison tracing only where the file's bytes are compared: in the loops over cells it
    # would cost most of each run.
    cmp=()
    [ "$src" = t2d2/mapa_leitura.cpp ] || cmp=(-fno-sanitize-coverage=trace-cmp)
    "$CXX" "${flags[@]}" "${san[@]}" -fsanitize=fuzzer-no-link "${cmp[@]}" -c "$src" -o "$obj"
  fi
  objs+=("$obj")
done
"$CXX" "${flags[@]}" "${san[@]}" -fsanitize=fuzzer fuzz/fuzz_mapa.cpp "${objs[@]}" \
  $(pkg-config --libs SDL_image SDL_mixer sdl) -lGL -pthread -o "$saida/fuzz_mapa"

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

# The public API: the newer library's objects as above, the older one's (its own units, without
# the newer modules) compiled apart.
"$CXX" "${flags[@]}" "${san[@]}" -fsanitize=fuzzer fuzz/fuzz_api.cpp "${objs[@]}" \
  $(pkg-config --libs SDL_image SDL_mixer sdl) -lGL -pthread -o "$saida/fuzz_api"
mkdir -p "$saida/obj-antiga" "$saida/corpus-api" "$saida/corpus-api-antiga"
antigas=$(sed -n '/^set(TORVEX2D2_SOURCES/,/)/p; /^set(TORVEXAUDIO2_SOURCES/p' cmake/Torvex2D2.cmake |
  grep -o '${CMAKE_SOURCE_DIR}/\(t2d2\|ta2\)/[a-z0-9_]*\.cpp' | sed 's|${CMAKE_SOURCE_DIR}/||' | sort -u)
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
  $(pkg-config --libs SDL_image SDL_mixer sdl) -lGL -pthread -o "$saida/fuzz_api_antiga"
api=${FUZZ_API_SECONDS:-10}
# Every video start leaves SDL 2's own small records behind (see the suppressions).
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0}
"$saida/fuzz_api" "$saida/corpus-api" -max_total_time="$api" -max_len=2048 -len_control=0 -rss_limit_mb=2048 \
  -artifact_prefix="$saida/crashes/api-" -print_final_stats=1 "$@"
"$saida/fuzz_api_antiga" "$saida/corpus-api-antiga" -max_total_time="$api" -max_len=2048 -len_control=0 \
  -rss_limit_mb=2048 -artifact_prefix="$saida/crashes/api-antiga-" -print_final_stats=1 "$@"
