#!/usr/bin/env bash
# Load and save figures on generated tables of 1M and 10M rows (bench/data, not
# kept in git): MB/s, records/s and memory of the engine, the `wc -l` time of the
# same file as the floor of a scan, and the time of a whole `mirelo-cli info`.
# usage: bench/run-load-save.sh [ROWS...]   (default: 1000000 10000000)
set -euo pipefail
cd "$(dirname "$0")/.."
# A tree of its own: build/ is the program's and the tests' (start.sh, test.sh).
build=build-bench
[ -f $build/CMakeCache.txt ] || cmake -S . -B $build -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DMIRELO_BUILD_GUI=OFF -DMIRELO_BUILD_TESTS=OFF >/dev/null
cmake --build $build --target bench_generate bench_load_save mirelo-cli >/dev/null
mkdir -p bench/data
rows_list=("$@")
[ ${#rows_list[@]} -gt 0 ] || rows_list=(1000000 10000000)

seconds() { # runs a command, prints its wall time in seconds
  local t0 t1
  t0=$(date +%s.%N)
  "$@" >/dev/null
  t1=$(date +%s.%N)
  echo "$t1 - $t0" | bc -l 2>/dev/null || awk "BEGIN{print $t1 - $t0}"
}

for rows in "${rows_list[@]}"; do
  for variant in plain quoted; do
    file=bench/data/table-$rows-$variant.csv
    opt=(); quote=()
    if [ "$variant" = quoted ]; then opt=(--quoted); quote=(--quote "'"); fi
    [ -f "$file" ] || $build/bench/bench_generate "$rows" "$file" "${opt[@]}"
    cat "$file" >/dev/null  # into the page cache
    echo "== $file ($(stat -c %s "$file") bytes)"
    printf 'wc -l: %.3f s\n' "$(seconds wc -l "$file")"
    # The disk's own floor for a synced write of the same size.
    dd if="$file" of=bench/data/dd.out bs=4M conv=fsync 2>&1 | tail -1 | sed 's/^/dd with fsync: /'
    rm -f bench/data/dd.out
    $build/bench/bench_load_save "$file" "${quote[@]}"
    $build/bench/bench_load_save "$file" "${quote[@]}" --threads 1 --no-save --runs 2
    best=999
    for _ in 1 2 3; do
      t=$(seconds $build/src/cli/mirelo-cli info "${quote[@]}" "$file")
      best=$(awk "BEGIN{print ($t < $best) ? $t : $best}")
    done
    printf 'mirelo-cli info (whole process): best %.3f s' "$best"
    if [ -x /usr/bin/time ]; then
      mem=$(/usr/bin/time -f %M $build/src/cli/mirelo-cli info "${quote[@]}" "$file" 2>&1 >/dev/null | tail -1)
      printf ', peak memory %.0f MB' "$(awk "BEGIN{print $mem / 1024}")"
    fi
    echo
  done
done
