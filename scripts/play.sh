#!/usr/bin/env bash
# Installs what is needed, builds the library, the game and its assets, and starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
cd build
if [ -x ./zentrivo ]; then
  exec ./zentrivo
fi
exec ./examples/demo
