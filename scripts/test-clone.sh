#!/usr/bin/env bash
# Proves that the repository stands on its own: clones this checkout into an empty temporary
# folder with nothing beside it (no ../shared, no ZENTRIVO_TESTDATA), builds it there and runs
# every GoogleTest program whole, its tests in a shuffled order with a fixed seed, so that a test
# leaning on the order or on files outside the repository fails here. Tests of the conformance
# corpora report themselves skipped. It runs the quick loop's programs: those whose tests are
# labelled long or slow (the whole attempt, the broken-asset replay) and the sanitizer run are
# left to the main run.
set -euo pipefail
cd "$(dirname "$0")/.."

seed=${GTEST_RANDOM_SEED:-1010}
jobs=$(nproc)
inicio=$(date +%s)
source scripts/ccache-env.sh
# Under build/ (ignored by git), so that ccache sees the same paths relative to the tree.
mkdir -p build
pasta=$(mktemp -d "$PWD/build/clone.XXXXXX")
trap 'rm -rf "$pasta"' EXIT

git clone -q --no-hardlinks "$PWD" "$pasta/zentrivo"
cd "$pasta/zentrivo"
echo "clone: $(git log -1 --format='%h %s') in $pasta/zentrivo"
if [ -e ../shared ]; then
  echo "clone: ../shared exists beside the clone" >&2
  exit 1
fi
unset ZENTRIVO_TESTDATA
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo > build.log 2>&1 ||
  { cat build.log; exit 1; }
cmake --build build -j"$jobs" >> build.log 2>&1 || { tail -n 200 build.log; exit 1; }
echo "clone: built in $(( $(date +%s) - inicio )) s"

export SDL_AUDIODRIVER=dummy GTEST_SHUFFLE=1 GTEST_RANDOM_SEED=$seed
echo "clone: every test program runs whole, shuffled with GTEST_RANDOM_SEED=$seed"

# One program, with its output kept in its own log; prints one line of counts (and the skip
# reasons), or the whole log when it fails.
roda() {
  local prog=$1 log=logs/$(basename "$1").log status=0
  env -u DISPLAY timeout 3600 "$prog" > "$log" 2>&1 || status=$?
  local passou pulou falhou
  passou=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\.$/\1/p' "$log")
  pulou=$(sed -n 's/^\[  SKIPPED \] \([0-9]*\) tests\?, listed below:$/\1/p' "$log")
  falhou=$(sed -n 's/^\[  FAILED  \] \([0-9]*\) tests\?, listed below:$/\1/p' "$log")
  echo "$(basename "$prog"): ${passou:-0} passed, ${falhou:-0} failed, ${pulou:-0} skipped, exit $status" \
    > "$log.resumo"
  grep -h -A1 ': Skipped$' "$log" | grep -v ': Skipped$\|^--$' | sort | uniq -c |
    sed 's/^ */    skipped: /' >> "$log.resumo" || true
  if [ "$status" -ne 0 ] || [ "${falhou:-0}" -ne 0 ] || [ -z "$passou" ]; then
    cat "$log" >> "$log.resumo"
  fi
}

mkdir -p logs
# The programs of the tests labelled long or slow, as ctest knows them.
longos=$(ctest --test-dir build -N -L '^(long|slow)$' --show-only=json-v1 |
  /usr/bin/python3 -c 'import json, os, sys
for t in json.load(sys.stdin)["tests"]:
    print(os.path.basename(t["command"][0]))' | sort -u)
programas=$(find build/tests -maxdepth 1 -type f -executable \
  \( -name 'test_*' -o -name 'mac_*' -o -name '*_macos' \) | sort |
  grep -vxF -f <(echo "$longos" | sed 's|^|build/tests/|') || true)
for prog in $programas; do
  roda "$prog" &
  # At most $jobs programs at a time.
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
    wait -n || true
  done
done
wait || true
status=0
for prog in $programas; do
  resumo=logs/$(basename "$prog").log.resumo
  cat "$resumo"
  grep -q ' 0 failed, .*, exit 0$' "$resumo" || status=1
done
# The one test that is no GoogleTest program: the library used through pkg-config.
ctest --test-dir build -R '^pkgconfig_demo$' --output-on-failure || status=1

total() {
  awk -v c="$1" '/^[^ ].*: [0-9]+ passed, / {
      for (i = 2; i <= NF; ++i) if ($(i) ~ "^" c) s += $(i - 1) } END { print s + 0 }' logs/*.resumo
}
echo "clone: $(( $(date +%s) - inicio )) s in all"
echo "$(total passed) passed, $(total failed) failed, $(total skipped) skipped"
exit $status
