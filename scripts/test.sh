#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds, and runs every test: the full suite, then the
# engine tests again under AddressSanitizer and UndefinedBehaviorSanitizer and under
# ThreadSanitizer (the engine loads, sorts and scans on several threads), then a short
# fuzzing run of every parser.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# Formatting first: it takes seconds and names every file that differs.
scripts/check-format.sh
jobs=$(nproc)
log=$(mktemp)
trap 'rm -f "$log"' EXIT

scripts/build.sh
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j "$jobs" --timeout 600 | tee -a "$log"

[ -f build-asan/CMakeCache.txt ] || cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DMIRELO_SANITIZE=ON -DMIRELO_BUILD_GUI=OFF -DMIRELO_BUILD_BENCH=OFF
cmake --build build-asan --target engine_tests mirelo-cli
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" -L engine --timeout 900 | tee -a "$log"

# Only the engine tests: the races worth finding are the engine's worker threads, and
# a lightly optimised tree without the GUI keeps this step to minutes.
[ -f build-tsan/CMakeCache.txt ] || cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DMIRELO_TSAN=ON -DMIRELO_BUILD_GUI=OFF -DMIRELO_BUILD_BENCH=OFF
cmake --build build-tsan --target engine_tests
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  ctest --test-dir build-tsan --output-on-failure -j "$jobs" -L engine --timeout 900 | tee -a "$log"

if [ -f fuzz/CMakeLists.txt ] && command -v clang++ >/dev/null; then
  [ -f build-fuzz/CMakeCache.txt ] || CXX=clang++ cmake -S . -B build-fuzz -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRELO_FUZZ=ON -DMIRELO_BUILD_GUI=OFF \
    -DMIRELO_BUILD_TESTS=OFF -DMIRELO_BUILD_BENCH=OFF
  # A fixed set of inputs for each target (seeded), side by side: a few seconds each;
  # scripts/run-fuzz.sh SECONDS without FUZZ_RUNS fuzzes for as long as asked.
  FUZZ_RUNS=${FUZZ_RUNS-40000} scripts/run-fuzz.sh "${FUZZ_SECONDS:-10}"
fi

# One closing line over the test runs (ctest's own lines say the same per run). ctest
# counts a skipped test among the passed ones; here it is counted apart.
awk '/tests passed, [0-9]+ tests failed out of/ { failed += $4; total += $NF }
     /^[[:space:]]+[0-9]+ - .*\((Skipped|Disabled)\)$/ { skipped++ }
     END { printf "Summary: %d passed, %d failed, %d skipped\n", total - failed - skipped, failed, skipped }' "$log"
