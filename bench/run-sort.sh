#!/bin/sh
# Sorting figures on generated tables, next to GNU sort on the same file and key
# in the same run.
#
# usage: bench/run-sort.sh [ROWS...]        (default: 1000000 10000000)
# environment: BUILD (build folder, default build), REPEAT (best of, default 3 below
# 5M rows, else 1), THREADS (most threads a sort may use, default all cores)
#
# "total" is the whole sort command (keys, merge sort, moving the records, view
# reset); "order" the keys and merge sort alone. GNU sort's time includes reading
# the file and writing its output (to /dev/null), in the C locale with its
# default parallelism; its keys are the nearest it has (-f folds to upper case,
# -g reads numbers, dates as number fields from their digit positions).
set -eu
BUILD=${BUILD:-build}
THREADS=${THREADS:-0}
[ $# -gt 0 ] || set -- 1000000 10000000
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT INT TERM

gnu() {
    label=$1
    shift
    t0=$(date +%s.%N)
    LC_ALL=C sort -t ';' -s -S 40% -T "$dir" "$@" "$file" >/dev/null
    t1=$(date +%s.%N)
    awk -v l="$label" -v a="$t0" -v b="$t1" 'BEGIN { printf "%s\t%.3f\n", l, b - a }' >>"$dir/gnu.txt"
}

for rows in "$@"; do
    file="$dir/table_$rows.csv"
    "$BUILD/bench/bench_generate" "$rows" "$file" >/dev/null
    repeat=${REPEAT:-$([ "$rows" -lt 5000000 ] && echo 3 || echo 1)}
    "$BUILD/bench/sort_bench" "$file" --repeat "$repeat" --threads "$THREADS" >"$dir/mirelo.txt"
    : >"$dir/gnu.txt"
    gnu "Generic" -k3,3f
    gnu "Case Sensitive" -k7,7
    gnu "Numeric" -k2,2g
    gnu "Date D-M-Y" -k5.7,5.10n -k5.4,5.5n -k5.1,5.2n
    gnu "Date M-D-Y" -k5.7,5.10n -k5.1,5.2n -k5.4,5.5n
    gnu "Date M-Y" -k5.4,5.5n -k5.1,5.2n -k5.7,5.10n
    gnu "Time H:M:S" -k6,6
    gnu "Auto (dates)" -k5.7,5.10n -k5.4,5.5n -k5.1,5.2n
    gnu "Auto (numbers)" -k10,10g
    gnu "3 keys (Cat,City,Amount)" -k8,8fr -k4,4fr -k2,2gr
    gnu "Full Sort (all columns)" -f
    gnu "Full Sort (all but Id)" -k2f
    # One table: the label is the first 28 characters of each figure line.
    awk -F '\t' 'NR == FNR { g[$1] = $2; next }
        /^# sort/ { printf "%s  %9s\n", $0, "GNU sort"; next }
        /^#/ { print; next }
        { label = substr($0, 1, 28); sub(/ +$/, "", label)
          if (label in g) printf "%s  %7.3f s\n", $0, g[label]; else printf "%s  %9s\n", $0, "n/a" }' \
        "$dir/gnu.txt" "$dir/mirelo.txt"
    echo
done
