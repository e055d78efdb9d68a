#!/usr/bin/env bash
# Fuzzes the file reader for SECONDS (default 60) with seeds from the bundled samples
# and the saved regressions. A failing input is copied to fuzz/regressions/, which
# the engine tests replay, so every crash found becomes a test.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
bin=build-fuzz/fuzz/fuzz_reader
if [ ! -x "$bin" ]; then
  [ -f build-fuzz/CMakeCache.txt ] || CXX=clang++ cmake -S . -B build-fuzz -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRELO_FUZZ=ON -DMIRELO_BUILD_GUI=OFF \
    -DMIRELO_BUILD_TESTS=OFF -DMIRELO_BUILD_BENCH=OFF
  cmake --build build-fuzz --target fuzz_reader
fi
corpus=build-fuzz/corpus
mkdir -p "$corpus" build-fuzz/artifacts
# Seeds: each sample with the format bytes in front (delimiter, header delimiter,
# quote, read mode), without and with a quote character.
for f in resources/examples/*.csv; do
  name=$(basename "$f")
  { printf ';:\000\001'; head -c 1500 "$f"; } >"$corpus/plain-$name"
  { printf ";:'\005"; head -c 1500 "$f"; } >"$corpus/quoted-$name"
done
cp fuzz/regressions/* "$corpus/" 2>/dev/null || true
jobs=$(( $(nproc) > 4 ? 4 : $(nproc) ))
status=0
"$bin" "$corpus" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix=build-fuzz/artifacts/ -print_final_stats=1 -fork="$jobs" -ignore_crashes=0 \
  >build-fuzz/fuzz.log 2>&1 || status=$?
tail -n 5 build-fuzz/fuzz.log
if [ "$status" -ne 0 ]; then
  for a in build-fuzz/artifacts/*; do
    [ -f "$a" ] && cp "$a" fuzz/regressions/ && echo "new regression input: fuzz/regressions/$(basename "$a")"
  done
  echo "fuzzing found a failure (see build-fuzz/fuzz.log)" >&2
  exit 1
fi
