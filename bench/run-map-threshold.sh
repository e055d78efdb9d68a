#!/usr/bin/env bash
# Read against map by file size (64 KiB .. 16 MiB), for the size from which the
# program maps files instead of reading them.
# usage: bench/run-map-threshold.sh [--runs N]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
[ -f "$BUILD/CMakeCache.txt" ] || cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRELO_BUILD_GUI=OFF
cmake --build "$BUILD" --target map_threshold_bench >/dev/null
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
echo "# $(nproc) cores, load average $(cut -d' ' -f1 /proc/loadavg)"
"$BUILD/bench/map_threshold_bench" "$dir" "$@"
