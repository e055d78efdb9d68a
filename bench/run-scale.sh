#!/usr/bin/env bash
# Scaling figures: generated 10-column tables of 1M, 10M and 40M rows (or the row
# counts given), each step's time and peak memory over the file's size, beside
# DuckDB's time for the same step on the same file in the same run.
#
# usage: bench/run-scale.sh [ROWS...]      (default: 1000000 10000000 40000000)
# environment: BUILD (build folder, default build), KEEP=1 keeps the files this run generated,
# ONLY=step,... runs only those steps, in scale_bench and in DuckDB (the load always runs),
# OUT_DIR=DIR writes the saved and exported files there (default: a new folder under /tmp);
# on a tmpfs such as /dev/shm the fsync costs nothing, which leaves the formatting and
# writing alone against DuckDB's (which does not fsync). DuckDB spills to /tmp in any case.
#
# Steps: load (whole `mirelo-cli info` process, and the load inside scale_bench),
# numeric sort (Amount), text sort (Name), header filter (City begins with "l"),
# a search of every field for a text in none, CSV save with fsync, HTML/XML/TXT/DBF export
# (after the save, so in the file's order), then "resort" (a numeric sort again) and each
# export and the save again, "-sorted", with the records scattered over the file (ONLY: name
# any -sorted step and the resort runs too). Memory is the peak resident size
# of the whole process during the step, the file in the page cache; "own" leaves
# out the file's mapped pages, which the page cache holds in any case.
# The page cache holds a file in pieces (folios) of 4 KB to 2 MB, depending on how
# it got there, and a fault of a mapping may map a whole piece: each size is measured
# with the file cached both ways (CACHE="large small", the default: 2 MB pieces, then
# single pages; "read" adds the pieces a plain read leaves; bench/page_cache sets
# them). Later states run the program's steps only, beside DuckDB's times from the first.
# DuckDB (npm package @duckdb/node-api, installed into bench/node_modules on the
# first run, never committed) runs with all cores in an in-memory database; DUCKDB=0 leaves it out
# (beyond the machine's memory it spills to disk, and takes that disk's room).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
[ -f "$BUILD/CMakeCache.txt" ] || cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRELO_BUILD_GUI=OFF
cmake --build "$BUILD" --target bench_generate scale_bench page_cache mirelo-cli >/dev/null
[ $# -gt 0 ] || set -- 1000000 10000000 40000000
mkdir -p bench/data

duckdb=0
if [ "${DUCKDB:-1}" != 0 ] && command -v node >/dev/null; then
    if [ ! -d bench/node_modules/@duckdb/node-api ] && command -v npm >/dev/null; then
        npm install --no-save --no-audit --no-fund --prefix bench @duckdb/node-api >/dev/null 2>&1 || true
    fi
    [ -d bench/node_modules/@duckdb/node-api ] && duckdb=1
fi
[ $duckdb = 1 ] || echo "# DuckDB left out or not available: its column stays empty"

for rows in "$@"; do
    file=bench/data/scale-$rows.csv
    made=0
    [ -f "$file" ] || { "$BUILD/bench/bench_generate" "$rows" "$file" >/dev/null; made=1; }
    bytes=$(stat -c %s "$file")
    out=$(mktemp -d ${OUT_DIR:+-p "$OUT_DIR"})
    spill=$(mktemp -d)
    : >"$out/duckdb.txt"
    first=1
    for cache in ${CACHE:-large small}; do
        "$BUILD/bench/page_cache" "$cache" "$file" || cat "$file" >/dev/null
        echo "== $rows rows, $((bytes / 1000000)) MB, $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)," \
            "output on $(df --output=fstype "${OUT_DIR:-/tmp}" | tail -1)"
        echo "# page cache ($cache): $("$BUILD/bench/page_cache" show "$file")"
        # The whole process: best of three.
        best=999
        for _ in 1 2 3; do
            t0=$(date +%s.%N)
            "$BUILD/src/cli/mirelo-cli" info "$file" >/dev/null
            t1=$(date +%s.%N)
            best=$(awk -v a="$t0" -v b="$t1" -v c="$best" 'BEGIN { t = b - a; print (t < c) ? t : c }')
        done
        peak=$(/usr/bin/time -f %M "$BUILD/src/cli/mirelo-cli" info "$file" 2>&1 >/dev/null | tail -1)
        printf 'cli-load %.3f %d\n' "$best" "$((peak * 1024))" >"$out/cli.txt"
        # Load and save as one process (`convert`, fsync included), beside DuckDB's load and write.
        if [ -z "${ONLY:-}" ] || [[ ",$ONLY," == *,write-csv,* ]]; then
            t0=$(date +%s.%N)
            "$BUILD/src/cli/mirelo-cli" convert "$file" "$out/convert.csv" >/dev/null
            t1=$(date +%s.%N)
            rm -f "$out/convert.csv"
            awk -v a="$t0" -v b="$t1" 'BEGIN { printf "cli-convert %.3f\n", b - a }' >>"$out/cli.txt"
        fi
        "$BUILD/bench/scale_bench" "$file" --out "$out" ${ONLY:+--only "$ONLY"} >"$out/mirelo.txt"
        if [ $duckdb = 1 ] && [ $first = 1 ]; then
            node bench/duckdb-steps.mjs "$(realpath "$file")" "$out" "$spill" >"$out/duckdb.txt" 2>/dev/null ||
                echo "# DuckDB failed"
        fi
        awk -v bytes="$bytes" '
            FILENAME ~ /duckdb/ && $1 == "duckdb" && $4 == "s" { d[$2] = $3 }
            FILENAME ~ /cli/ && $1 == "cli-load" { cli = $2; cliPeak = $3 }
            FILENAME ~ /cli/ && $1 == "cli-convert" { convert = $2 }
            FILENAME ~ /mirelo/ && $1 == "step" { name[++n] = $2; t[$2] = $3; peak[$2] = $8; own[$2] = $14 }
            FILENAME ~ /mirelo/ && $1 == "bytes" { written[$2] = $3 }
            END {
                printf "%-18s %9s %8s %8s %9s   %s\n", "step", "mirelo", "peak", "own", "output", "DuckDB (mirelo / DuckDB)"
                printf "%-18s %8.3fs %7.2fx %8s %9s   %s\n", "load (cli)", cli, cliPeak / bytes, "", "",
                       ("load" in d) ? sprintf("%.3fs (%.2f x)", d["load"], cli / d["load"]) : ""
                if (convert != "")
                    printf "%-18s %8.3fs %8s %8s %9s   %s\n", "convert (cli)", convert, "", "", "",
                           ("load" in d && "write-csv" in d) ? sprintf("%.3fs (%.2f x) its load + write", \
                               d["load"] + d["write-csv"], convert / (d["load"] + d["write-csv"])) : ""
                for (i = 1; i <= n; i++) {
                    s = name[i]; ref = s ~ /^export/ || s == "write-csv-sorted" ? "write-csv" : s
                    rate = (s in written && t[s] > 0) ? sprintf("%.2fGB/s", written[s] / t[s] / 1e9) : ""
                    printf "%-18s %8.3fs %7.2fx %7.2fx %9s   %s\n", s, t[s], peak[s], own[s], rate,
                           (ref in d) ? sprintf("%.3fs (%.2f x)%s", d[ref], t[s] / d[ref],
                                                s ~ /^export/ ? " of its CSV write" : "") : ""
                    if (s ~ /^write-csv/ && "write-synced" in d)
                        printf "%-18s %9s %8s %8s %9s   %s\n", "", "", "", "", "",
                               sprintf("%.3fs (%.2f x) its write with an fsync", d["write-synced"],
                                       t[s] / d["write-synced"])
                }
            }' "$out/duckdb.txt" "$out/cli.txt" "$out/mirelo.txt"
        if [ $first = 1 ]; then
            # What the output's disk itself allows: the file's bytes copied there, synced.
            disk=$(dd if="$file" of="$out/disk-check" bs=4M conv=fsync 2>&1 | tail -1 | sed 's/.*copied, //')
            rm -f "$out/disk-check"
            echo "# the file's bytes copied to the output's disk with fsync (dd): $disk"
        fi
        echo "# load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
        first=0
    done
    rm -rf "$out" "$spill"
    # Only a file this run generated goes (a file that was there stays).
    [ "${KEEP:-0}" = 1 ] || [ $made = 0 ] || rm -f "$file"
    echo
done
