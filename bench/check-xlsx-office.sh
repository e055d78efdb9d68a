#!/usr/bin/env bash
# Exports generated records to a workbook with the export bench (--keep), lets
# LibreOffice open it and write it as CSV, and checks that the number columns came
# back as numbers (unquoted in that CSV) with the sums of the table's own texts.
# Needs soffice (LibreOffice Calc), which CI does not install.
# usage: bench/check-xlsx-office.sh [ROWS]
set -euo pipefail
cd "$(dirname "$0")/.."
command -v soffice >/dev/null || { echo "soffice is not installed" >&2; exit 2; }
rows="${1:-1000000}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
bench/run-export.sh "$rows" --only xlsx --repeat 1 --keep --dir "$work" || true  # below its target: still written
test -f "$work/mirelo-export-bench.xlsx"
start=$(date +%s)
soffice --headless "-env:UserInstallation=file://$work/profile" \
  --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1' --outdir "$work/office" \
  "$work/mirelo-export-bench.xlsx" >/dev/null 2>&1
echo "LibreOffice opened and converted the workbook in $(($(date +%s) - start)) s"
python3 - "$work/mirelo-export-bench.csv" "$work/office/mirelo-export-bench.csv" <<'PY'
import csv
import sys
from decimal import Decimal

with open(sys.argv[1], encoding="utf-8", newline="") as f:
    table = csv.reader(f, delimiter=";")
    names = next(table)
    columns = [names.index(n) for n in ("Id", "Amount", "Quantity", "Score")]
    want, records = [Decimal(0)] * len(columns), 0
    for row in table:
        records += 1
        for k, j in enumerate(columns):
            want[k] += Decimal(row[j])
with open(sys.argv[2], encoding="utf-8", newline="") as f:
    sheet = csv.reader(f, quoting=csv.QUOTE_NONNUMERIC)  # unquoted fields are numbers
    same_names = next(sheet) == names
    got, rows, texts = [0.0] * len(columns), 0, 0
    for row in sheet:
        rows += 1
        for k, j in enumerate(columns):
            if isinstance(row[j], float):
                got[k] += row[j]
            else:
                texts += 1
ok = same_names and rows == records and texts == 0
for k, j in enumerate(columns):
    close = abs(float(want[k]) - got[k]) <= 1e-9 * max(1.0, abs(float(want[k])))
    ok = ok and close
    print("%-8s sum of the table %s, of the sheet %.2f %s" % (names[j], want[k], got[k], "ok" if close else "DIFFERS"))
print("%d records, %d rows, %d number cells read as text: %s" % (records, rows, texts, "ok" if ok else "FAILED"))
sys.exit(0 if ok else 1)
PY
