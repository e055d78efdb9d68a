#!/usr/bin/env bash
# Installs what is missing, builds the program and the batch tool (not the tests and
# benchmarks), and opens the bundled sample table. Without a display it says so and
# shows the sample through the batch tool instead.
set -euo pipefail
cd "$(dirname "$0")/.."
sample=resources/examples/customers.csv
scripts/install-deps.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): the desktop program cannot open a window." >&2
  echo "Start this from a desktop session, or over ssh -X, or under a virtual display:" >&2
  echo "  xvfb-run -a scripts/start.sh" >&2
  echo "Meanwhile, the sample table as the batch tool reads it:" >&2
  scripts/build.sh mirelo-cli
  exec build/src/cli/mirelo-cli info "$sample"
fi
if scripts/build.sh mirelo mirelo-cli && [ -x build/src/gui/mirelo ]; then
  exec build/src/gui/mirelo "$sample"
fi
echo "The desktop program was not built (is Qt 6 installed? see scripts/packages.txt)." >&2
echo "The sample table as the batch tool reads it:" >&2
scripts/build.sh mirelo-cli
exec build/src/cli/mirelo-cli info "$sample"
