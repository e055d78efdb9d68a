#!/usr/bin/env bash
# Installs what is missing, builds, and opens the bundled sample table.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
sample=resources/examples/customers.csv
if [ -x build/src/gui/mirelo ]; then
  exec build/src/gui/mirelo "$sample"
fi
exec build/src/cli/mirelo-cli info "$sample"
