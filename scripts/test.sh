#!/usr/bin/env bash
# The test loop. Without arguments, the quick one: installs what is needed, builds everything and
# runs every test of behaviour (display tests under Xvfb). With --full, also the long checks: the
# API reference, the tests labelled long or slow, sanitizers, fuzzing, the browser and Windows.
set -euo pipefail
cd "$(dirname "$0")/.."

completo=0
case "${1:-}" in
  "") ;;
  --full) completo=1 ;;
  *) echo "usage: bash scripts/test.sh [--full]" >&2; exit 2 ;;
esac

inicio=$(date +%s)
if [ $completo -eq 1 ]; then
  bash scripts/install-deps.sh --full
else
  bash scripts/install-deps.sh
fi
source scripts/ccache-env.sh
jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"
echo "test.sh: built in $(( $(date +%s) - inicio )) s"
export SDL_AUDIODRIVER=dummy
# Tests must not lean on the order they run in: every GoogleTest program shuffles its tests,
# with a fixed seed so that a failing order can be run again.
export GTEST_SHUFFLE=1 GTEST_RANDOM_SEED=${GTEST_RANDOM_SEED:-1010}
echo "GoogleTest programs shuffle their tests with GTEST_RANDOM_SEED=$GTEST_RANDOM_SEED"
status=0
# The quick loop leaves out the tests labelled long (minutes of whole game runs) and slow (the
# whole attempt in real time).
filtro=(-LE '^(long|slow)$')
if [ $completo -eq 1 ]; then
  filtro=()
  # The API reference and the examples' gallery: every Doxygen warning is an error, so nothing
  # public goes undocumented. Built before the tests, so the library package carries it.
  cmake --build build --target docs || status=$?
fi
# Every test program starts a private Xvfb of its own (tests/support), so tests that switch to
# full screen never share a display and no window reaches the desktop.
env -u DISPLAY ctest --test-dir build --output-on-failure -j"$jobs" "${filtro[@]}" || status=$?
echo "test.sh: tests done in $(( $(date +%s) - inicio )) s"
if [ $completo -eq 1 ]; then
  # The browser flavour, against the native game's screens.
  bash scripts/test-web.sh || status=$?
  bash scripts/fuzz.sh 60 || status=$?
  # The sanitized whole attempt, soak and monkey.
  bash scripts/test-sanitize.sh || status=$?
  [ -f scripts/test-windows.sh ] && { bash scripts/test-windows.sh || status=$?; }
  echo "test.sh: full run done in $(( $(date +%s) - inicio )) s"
fi
exit $status
