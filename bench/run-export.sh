#!/usr/bin/env bash
# Builds the export benchmark in release mode and runs it on 1M generated records.
# usage: bench/run-export.sh [ROWS] [export_bench options]
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build-bench/CMakeCache.txt ] || cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DMIRELO_BUILD_GUI=OFF -DMIRELO_BUILD_TESTS=OFF >/dev/null
cmake --build build-bench -j4 --target export_bench >/dev/null
exec build-bench/bench/export_bench "${1:-1000000}" "${@:2}"
