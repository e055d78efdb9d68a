#!/usr/bin/env bash
# Configures (once) and builds the release tree in build/, with the desktop program.
# usage: scripts/build.sh [TARGET...]     (default: everything)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -f build/CMakeCache.txt ] && grep -q '^MIRELO_BUILD_GUI:BOOL=OFF' build/CMakeCache.txt; then
  # A tree made without the program (by hand, or by an older benchmark script) would
  # leave start.sh and the GUI tests without it.
  echo "build/ was configured without the desktop program: configuring it again with it"
  cmake -S . -B build -DMIRELO_BUILD_GUI=ON >/dev/null
fi
[ -f build/CMakeCache.txt ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ $# -gt 0 ]; then
  cmake --build build --target "$@"
else
  cmake --build build
fi
