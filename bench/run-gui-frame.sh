#!/bin/sh
# Builds the frame benchmark optimised and runs it on generated tables of 100k and
# 1M rows: the update pass should take the same time at both sizes.
# usage: bench/run-gui-frame.sh [ROWS...]
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build-bench-gui"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMIRELO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j4 --target gui_frame_bench
[ $# -gt 0 ] || set -- 100000 1000000
for rows in "$@"; do
    QT_QPA_PLATFORM=offscreen "$build/bench/gui_frame_bench" --rows "$rows"
done
