#!/bin/sh
# Builds the search benchmark optimised and runs it on 1M generated records.
# usage: bench/run-search.sh [ROWS] [REPEATS]
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build-bench"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMIRELO_BUILD_GUI=OFF >/dev/null
cmake --build "$build" -j4 --target search_bench
"$build/bench/search_bench" "${1:-1000000}" "${2:-3}"
