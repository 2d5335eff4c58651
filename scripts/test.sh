#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test (display tests under Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"
export SDL_AUDIODRIVER=dummy
status=0
xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" \
  ctest --test-dir build --output-on-failure -j"$jobs" || status=$?
if [ -x scripts/test-sanitize.sh ]; then
  bash scripts/test-sanitize.sh || status=$?
fi
exit $status
