#!/bin/sh
# Soaks the real program: builds it, then drives it under a virtual display with
# random valid actions for MINUTES (default 10), saves and checks that no record was
# lost or duplicated (see bench/gui_soak.py). Needs xvfb, openbox, xdotool and
# imagemagick.
# usage: bench/run-gui-soak.sh [MINUTES] [SEED] [RECORDS]
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build-bench-gui"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRELO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j4 --target mirelo
exec python3 "$here/bench/gui_soak.py" "$build/src/gui/mirelo" "${1:-10}" "${2:-1}" "${3:-2000}"
