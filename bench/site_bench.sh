#!/usr/bin/env bash
# Times every kind of the site's pages rendered afresh at a large store: fills a SQLite store with
# generated results (bench/server/fill.sh; 1,000,000 by default, a few models of each kind holding
# most of them), starts calorimon-server with no answer cache (--cache-bytes 0), and loads each
# page kind in turn at one connection for a few seconds with wrk, printing its p50 and p99: the
# home page, the three lists in both orders, the boards of the largest CPU, GPU and laptop model,
# a search, a result page (a steady CPU result of the largest CPU model, without a record: its
# chart is pages_bench.sh's), compare pages of 2 and 4 results and the not-found page.
# Not a test: the figures depend on the machine. Target: p50 under 5 ms for every kind.
# Usage: bench/site_bench.sh [results, default 1000000] [seconds per page kind, default 5]
# Set CALORIMON_SERVER_BIN to measure a server already built; SITE_BENCH_STORE to a store file
# filled before (it is copied, and migrated by the server measured) to skip the fill.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
rows=${1:-1000000}
seconds=${2:-5}
build="$here/build/server"
work="$here/build/site-bench"

# shellcheck source=bench/server/common.sh
. "$here/bench/server/common.sh"
# shellcheck source=bench/server/fill.sh
. "$here/bench/server/fill.sh"
for tool in wrk curl sqlite3 python3; do
  command -v "$tool" >/dev/null || {
    echo "site_bench: $tool is missing (bash scripts/install-deps.sh test)" >&2; exit 1; }
done

rm -rf "$work" && mkdir -p "$work/data"
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" || true; fi
}
trap cleanup EXIT

start_server() {
  server_port=$(free_port)
  "$server" --listen "127.0.0.1:$server_port" --data "$work/data" --rate-limit 0 \
    --cache-bytes 0 --no-access-log 2>"$work/server.log" &
  server_pid=$!
  # a migration of a large store may take a while
  for _ in $(seq 1200); do
    curl -sf "http://127.0.0.1:$server_port/healthz" >/dev/null && return 0
    sleep 0.1
  done
  echo "site_bench: the server did not start" >&2; cat "$work/server.log" >&2; exit 1
}
stop_server() { kill "$server_pid"; wait "$server_pid" || true; server_pid=""; }

db="$work/data/calorimon.sqlite3"
if [ -n "${SITE_BENCH_STORE:-}" ]; then
  cp "$SITE_BENCH_STORE" "$db"
  echo "store copied from $SITE_BENCH_STORE"
else
  start_server
  stop_server
  started=$(date +%s.%N)
  fill_results "$db" "$rows"
  echo "filled $rows results in $(echo "$(date +%s.%N) - $started" | bc) s"
fi
sqlite3 "$db" "PRAGMA wal_checkpoint(TRUNCATE)" >/dev/null

# The largest model of each kind, and results to show.
largest() { sqlite3 "$db" "SELECT name FROM model_counts WHERE kind = '$1' ORDER BY n DESC LIMIT 1"; }
cpu=$(largest cpu)
gpu=$(largest gpu)
laptop=$(largest laptop)
mapfile -t shown < <(sqlite3 "$db" "SELECT id FROM submissions WHERE cpu_model = '$cpu'
  AND test_type = 'cpu' AND implausible = 0 AND device_type = 'desktop'
  AND cpu_reading = 'steady' AND cpu_power IS NOT NULL ORDER BY received_ms DESC LIMIT 4")
[ "${#shown[@]}" -eq 4 ] || { echo "site_bench: too few results to show" >&2; exit 1; }
encoded() { python3 -c 'import sys, urllib.parse; print(urllib.parse.quote(sys.argv[1], safe=""))' "$1"; }

# NAME PATH of each page kind timed.
pages=(
  "home /"
  "cpus /cpus/"
  "cpus-by-name /cpus/?sort=name"
  "gpus /gpus/"
  "gpus-by-name /gpus/?sort=name"
  "laptops /laptops/"
  "laptops-by-name /laptops/?sort=name"
  "cpu-board /cpus/$(encoded "$cpu")"
  "gpu-board /gpus/$(encoded "$gpu")"
  "laptop-board /laptops/$(encoded "$laptop")"
  "search /search?q=bench%20gpu%201"
  "result /results/${shown[0]}"
  "compare-2 /compare/${shown[0]}/${shown[1]}"
  "compare-4 /compare/${shown[0]}/${shown[1]}/${shown[2]}/${shown[3]}"
  "not-found /no/such/page"
)

start_server
base="http://127.0.0.1:$server_port"
printf '%-16s %6s %9s %9s %9s %8s  %s\n' page status p50_ms p99_ms pages/s bytes path
slow=0
for entry in "${pages[@]}"; do
  name=${entry%% *}
  path=${entry#* }
  read -r status bytes < <(curl -s -o /dev/null -w '%{http_code} %{size_download}\n' "$base$path")
  # A slow page may take seconds: a wait longer than wrk's 2 s before a timeout.
  read -r rps p50 p99 errors < <(load -t1 -c1 -d"${seconds}s" --timeout 30s "$base$path")
  expected=200
  [ "$name" = not-found ] && expected=404
  [ "$status" = "$expected" ] || echo "site_bench: $name answered $status" >&2
  [ "$name" = not-found ] || [ "$errors" -eq 0 ] || echo "site_bench: $name: $errors failed" >&2
  awk -v p="$p50" 'BEGIN { exit !(p >= 5) }' && slow=$((slow + 1))
  printf '%-16s %6s %9s %9s %9s %8s  %s\n' "$name" "$status" "$p50" "$p99" "$rps" "$bytes" "$path"
done
stop_server
echo "largest models: CPU $cpu ($(sqlite3 "$db" "SELECT n FROM model_counts WHERE kind = 'cpu' AND name = '$cpu'")" \
  "results), GPU $gpu ($(sqlite3 "$db" "SELECT n FROM model_counts WHERE kind = 'gpu' AND name = '$gpu'"))," \
  "laptop $laptop ($(sqlite3 "$db" "SELECT n FROM model_counts WHERE kind = 'laptop' AND name = '$laptop'"))"
echo "page kinds at or over the 5 ms p50 target: $slow of ${#pages[@]}"
