#!/usr/bin/env bash
# Installs the libraries into a scratch prefix, builds the demo outside the build with nothing
# but the installed headers and one pkg-config line, and runs it for 60 paced frames.
set -euo pipefail
build_dir=$1
source_dir=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build_dir" --prefix "$prefix" --component dev > /dev/null
export PKG_CONFIG_PATH="$(dirname "$(find "$prefix" -name torvex2d2.pc)")"
cp "$source_dir/examples/demo.cpp" "$prefix/demo.cpp"
cd "$prefix"
# shellcheck disable=SC2046
c++ -std=c++17 demo.cpp -o demo $(pkg-config --cflags --libs torvex2d2)
run=(./demo 60)
[ -n "${DISPLAY:-}" ] || run=(xvfb-run -a -s "-screen 0 1024x768x24" ./demo 60)
out=$("${run[@]}")
printf '%s\n' "$out"
grep -q "Encerrou a SDL+OpenGL" <<< "$out"
grep -q "^60 frames in" <<< "$out"
