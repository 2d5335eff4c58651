#!/usr/bin/env bash
# Builds the game under AddressSanitizer and UndefinedBehaviorSanitizer and flies one whole attempt;
# then a short session of several attempts (leaks, memory, log) and two minutes of random input.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
# The pictures come from the ordinary build's generator: the same bytes, made without instrumentation.
gen=${ZENTRIVO_GENERATOR_BUILD:-build}
if [ ! -x "$gen/tools/assetgen" ]; then
  cmake -S . -B "$gen" -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build "$gen" -j"$jobs" --target assetgen
fi
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZENTRIVO_SANITIZE=ON
cmake --build build-asan -j"$jobs" --target jogo_autopiloto jogo_soak jogo_macaco
"$gen/tools/assetgen" build-asan/rsrc build-asan/level_path.txt

# Libraries stay loaded to the end, so that leaks inside them are reported under their names.
cc -shared -fPIC -o build-asan/nodlclose.so scripts/nodlclose.c

export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:verify_asan_link_order=0
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
# Without -noreset the server resets when its last client leaves, and a game started again at once
# (the monkey restarts it whenever it quits) may find no display while it does.
xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp -noreset" \
  env LD_PRELOAD="$PWD/build-asan/nodlclose.so" ./build-asan/tests/jogo_autopiloto || status=$?
xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp -noreset" \
  env LD_PRELOAD="$PWD/build-asan/nodlclose.so" ZENTRIVO_SOAK_ATTEMPTS=3 \
  ./build-asan/tests/jogo_soak || status=$?
xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp -noreset" \
  env LD_PRELOAD="$PWD/build-asan/nodlclose.so" ZENTRIVO_MONKEY_SEED=2222 ZENTRIVO_MONKEY_SECONDS=120 \
  ./build-asan/tests/jogo_macaco || status=$?
exit $status
