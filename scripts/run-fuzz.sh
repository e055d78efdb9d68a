#!/usr/bin/env bash
# Fuzzes every parser of the engine: SECONDS (default 60) per target, the targets side
# by side (at most half the cores at once, under nice).
#   [FUZZ_RUNS=N] scripts/run-fuzz.sh [SECONDS] [TARGET...]   targets: reader header companion paste
#                                               sortkinds roundtrip where (default: all)
# Each target starts from its seeds (fuzz/corpus/TARGET/, for the reader the bundled
# samples) and its saved findings, and keeps what it learns in build-fuzz/corpus/TARGET/
# for the next run. A failing input is copied to fuzz/regressions/TARGET/ (the reader's
# to fuzz/regressions/), which the engine tests replay, so every finding becomes a test.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(reader header companion paste sortkinds roundtrip where)

[ -f build-fuzz/CMakeCache.txt ] || CXX=clang++ cmake -S . -B build-fuzz -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRELO_FUZZ=ON -DMIRELO_BUILD_GUI=OFF \
  -DMIRELO_BUILD_TESTS=OFF -DMIRELO_BUILD_BENCH=OFF
cmake --build build-fuzz --target "${targets[@]/#/fuzz_}"

seed() {  # target corpus-folder
  local t=$1 corpus=$2
  if [ "$t" = reader ]; then
    # Each sample with the format bytes in front (delimiter, header delimiter, quote,
    # read mode), without and with a quote character.
    for f in resources/examples/*.csv; do
      name=$(basename "$f")
      { printf ';:\000\001'; head -c 1500 "$f"; } >"$corpus/plain-$name"
      { printf ";:'\005"; head -c 1500 "$f"; } >"$corpus/quoted-$name"
    done
    find fuzz/regressions -maxdepth 1 -type f ! -name README -exec cp {} "$corpus/" \;
  else
    cp fuzz/corpus/"$t"/* "$corpus/" 2>/dev/null || true
    cp fuzz/regressions/"$t"/* "$corpus/" 2>/dev/null || true
  fi
}

jobs=$(( $(nproc) / 2 > 0 ? $(nproc) / 2 : 1 ))
running=0
for t in "${targets[@]}"; do
  corpus=build-fuzz/corpus/$t artifacts=build-fuzz/artifacts/$t
  mkdir -p "$corpus" "$artifacts"
  seed "$t" "$corpus"
  # FUZZ_RUNS: a fixed number of inputs from a fixed seed instead of a time, so a run on
  # the same sources tries the same inputs (CI then never fails on a chance finding
  # that a local run did not see). The load-save-load target writes files: a tenth.
  if [ -n "${FUZZ_RUNS:-}" ]; then
    n=$FUZZ_RUNS
    [ "$t" = roundtrip ] && n=$((n / 10))
    limit=(-runs="$n" -seed=1)
  else
    limit=(-max_total_time="$seconds")
  fi
  nice build-fuzz/fuzz/fuzz_"$t" "$corpus" "${limit[@]}" -max_len=4096 -timeout=10 \
    -rss_limit_mb=2048 -artifact_prefix="$artifacts/" -print_final_stats=1 >build-fuzz/fuzz-"$t".log 2>&1 &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then wait -n || true; running=$((running - 1)); fi
done
wait || true

status=0
for t in "${targets[@]}"; do
  log=build-fuzz/fuzz-$t.log
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  found=$(find build-fuzz/artifacts/"$t" -type f | wc -l)
  printf '%-10s %12s executions  %s\n' "$t" "${runs:-?}" "$([ "$found" -eq 0 ] && echo ok || echo "FAILED (see $log)")"
  if [ "$found" -ne 0 ] || [ -z "$runs" ]; then
    status=1
    dest=fuzz/regressions/$t
    [ "$t" = reader ] && dest=fuzz/regressions
    mkdir -p "$dest"
    for a in build-fuzz/artifacts/"$t"/*; do
      [ -f "$a" ] && mv "$a" "$dest/" && echo "new regression input: $dest/$(basename "$a")"
    done
    grep -m 3 -E 'check failed|ERROR|SUMMARY' "$log" || true
  fi
done
[ "$status" -eq 0 ] || echo "fuzzing found a failure" >&2
exit "$status"
