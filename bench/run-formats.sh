#!/usr/bin/env bash
# Format detection cost and the load of comma + quote files with line breaks in
# 1% of their fields (1M rows by default), against the same table unquoted.
# usage: bench/run-formats.sh [ROWS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-bench
[ -f $build/CMakeCache.txt ] || cmake -S . -B $build -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DMIRELO_BUILD_GUI=OFF -DMIRELO_BUILD_TESTS=OFF >/dev/null
cmake --build $build --target format_bench >/dev/null
mkdir -p bench/data
$build/bench/format_bench bench/data --rows "${1:-1000000}"
