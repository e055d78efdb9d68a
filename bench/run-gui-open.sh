#!/bin/sh
# Builds the program-open benchmark optimised and runs it on generated tables:
# 1M rows (the open and memory limits) and, with a second argument, a larger
# table for the scrolling check.
# usage: bench/run-gui-open.sh [ROWS] [LARGE_ROWS]
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build-bench-gui"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMIRELO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j4 --target gui_open_bench
QT_QPA_PLATFORM=offscreen "$build/bench/gui_open_bench" --rows "${1:-1000000}"
if [ -n "$2" ]; then
    QT_QPA_PLATFORM=offscreen "$build/bench/gui_open_bench" --rows "$2" --runs 1 || true
fi
