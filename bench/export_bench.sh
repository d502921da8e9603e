#!/usr/bin/env bash
# Fills a SQLite store with 1,000,000 generated results (bench/server/fill.sh; 10,000 of them with
# a 600-point record, the rest without), then writes the open-data export with
# `calorimon-server --export FILE` under /usr/bin/time -v and prints its peak resident memory
# against the 64 MiB target, the seconds it took, the lines written (checked against the store's
# plausible results) and the file's size, also per result.
# Not a test: the figures depend on the machine.
# Usage: bench/export_bench.sh [results, default 1000000] [results with a record, default 10000]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
rows=${1:-1000000}
recorded=${2:-10000}
target_mib=64
build="$here/build/server"
work="$here/build/export-bench"

# shellcheck source=bench/server/common.sh
. "$here/bench/server/common.sh"
# shellcheck source=bench/server/fill.sh
. "$here/bench/server/fill.sh"
for tool in sqlite3 gzip bc; do
  command -v "$tool" >/dev/null || {
    echo "export_bench: $tool is missing (bash scripts/install-deps.sh test)" >&2; exit 1; }
done
[ -x /usr/bin/time ] || {
  echo "export_bench: /usr/bin/time is missing (bash scripts/install-deps.sh test)" >&2; exit 1; }

rm -rf "$work" && mkdir -p "$work/data"
# An export of the empty folder creates the store and its schema.
"$server" --data "$work/data" --export "$work/empty.ndjson.gz" 2>"$work/empty.log" || {
  echo "export_bench: the first export failed" >&2; cat "$work/empty.log" >&2; exit 1; }
db="$work/data/calorimon.sqlite3"
started=$(date +%s.%N)
fill_results "$db" "$rows"
add_records "$db" "implausible = 0" "$recorded" "$work/recorded.txt"
echo "filled $rows results, $(wc -l <"$work/recorded.txt") with a record, in" \
  "$(echo "$(date +%s.%N) - $started" | bc) s"
plausible=$(sqlite3 "$db" "SELECT count(*) FROM submissions WHERE implausible = 0")

file="$work/results.ndjson.gz"
/usr/bin/time -v "$server" --data "$work/data" --export "$file" 2>"$work/time.txt" || {
  echo "export_bench: the export failed" >&2; cat "$work/time.txt" >&2; exit 1; }
peak_kib=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time.txt")
seconds=$(awk -F': ' '/Elapsed \(wall clock\)/ {
  n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; print s }' \
  "$work/time.txt")
lines=$(gzip -dc "$file" | wc -l)
bytes=$(stat -c %s "$file")
unpacked=$(gzip -dc "$file" | wc -c)

peak_mib=$(echo "scale=1; $peak_kib / 1024" | bc)
echo "exported $lines results ($plausible plausible in the store)"
echo "peak RSS: $peak_mib MiB   target: < $target_mib MiB" \
  "($(echo "scale=2; $peak_mib / $target_mib" | bc) of it)"
echo "time: $seconds s ($(echo "scale=0; $lines / ($seconds + 0.001)" | bc) results/s)"
echo "file: $bytes bytes ($(echo "scale=1; $bytes / 1048576" | bc) MiB), $unpacked bytes" \
  "unpacked, $(echo "scale=1; $bytes / ($lines + 1)" | bc) bytes per result"
[ "$lines" -eq "$plausible" ] || { echo "export_bench: lines and plausible results differ" >&2; exit 1; }
