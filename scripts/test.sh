#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test (display tests under Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
source scripts/ccache-env.sh
jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"
export SDL_AUDIODRIVER=dummy
# Tests must not lean on the order they run in: every GoogleTest program shuffles its tests,
# with a fixed seed so that a failing order can be run again.
export GTEST_SHUFFLE=1 GTEST_RANDOM_SEED=${GTEST_RANDOM_SEED:-1010}
echo "GoogleTest programs shuffle their tests with GTEST_RANDOM_SEED=$GTEST_RANDOM_SEED"
status=0
# The API reference and the examples' gallery: every Doxygen warning is an error, so nothing
# public goes undocumented. Built before the tests, so the library package carries it.
cmake --build build --target docs || status=$?
# Every test program starts a private Xvfb of its own (tests/support), so tests that switch to
# full screen never share a display and no window reaches the desktop.
env -u DISPLAY ctest --test-dir build --output-on-failure -j"$jobs" || status=$?
# The browser flavour, against the native game's screens.
bash scripts/test-web.sh || status=$?
bash scripts/fuzz.sh 60 || status=$?
if [ -x scripts/test-sanitize.sh ]; then
  bash scripts/test-sanitize.sh || status=$?
fi
exit $status
