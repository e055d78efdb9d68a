#!/bin/sh
# Builds the value-list benchmark optimised and runs it in the program's widgets
# (offscreen) on 1M generated rows, then Exact Size alone on 10M rows.
# usage: bench/run-gui-lists.sh [ROWS] [LARGE_ROWS]   (LARGE_ROWS 0 skips the large run)
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build-bench-gui"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMIRELO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j4 --target gui_lists_bench
status=0
QT_QPA_PLATFORM=offscreen "$build/bench/gui_lists_bench" --rows "${1:-1000000}" || status=1
large=${2:-10000000}
if [ "$large" != 0 ]; then
    QT_QPA_PLATFORM=offscreen "$build/bench/gui_lists_bench" --rows "$large" --only exact || status=1
fi
exit $status
