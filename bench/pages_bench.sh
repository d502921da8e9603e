#!/usr/bin/env bash
# Fills a store with 1,000,000 generated results over 300 CPU models (a few models hold most
# results, as in real life) and prints: the time to render one result page with every comparison
# block (p50, p99 over pages of the largest cohort, none answered from memory), result pages per
# second under wrk at 32 connections as a ratio to nginx serving a 4 KB file, the time to render
# the leaderboard /cpus/{model} of the largest model (p50, p99, one connection, each request under
# another spelling of the path so none is answered from memory), and the store's size on disk.
# Not a test: the figures depend on the machine.
# Usage: bench/pages_bench.sh [results, default 1000000] [seconds per load, default 8]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
rows=${1:-1000000}
seconds=${2:-8}
build="$here/build/server"
work="$here/build/pages-bench"

# shellcheck source=bench/server/common.sh
. "$here/bench/server/common.sh"
for tool in wrk nginx curl sqlite3; do
  command -v "$tool" >/dev/null || [ -x "/usr/sbin/$tool" ] || {
    echo "pages_bench: $tool is missing (bash scripts/install-deps.sh test)" >&2; exit 1; }
done

rm -rf "$work" && mkdir -p "$work/data"
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  stop_peer_nginx "$work"
}
trap cleanup EXIT

start_server() {
  server_port=$(free_port)
  "$server" --listen "127.0.0.1:$server_port" --data "$work/data" --rate-limit 0 \
    --no-access-log 2>"$work/server.log" &
  server_pid=$!
  for _ in $(seq 200); do
    curl -sf "http://127.0.0.1:$server_port/healthz" >/dev/null && return 0
    sleep 0.05
  done
  echo "pages_bench: the server did not start" >&2; cat "$work/server.log" >&2; exit 1
}
stop_server() { kill "$server_pid"; wait "$server_pid" || true; server_pid=""; }

# The server creates the schema; the rows then go in through SQL, firing the same triggers that
# keep the cohort counts as a real insert does.
start_server
stop_server
db="$work/data/calorimon.sqlite3"
started=$(date +%s.%N)
sqlite3 "$db" <<SQL
PRAGMA journal_mode = WAL;
PRAGMA synchronous = OFF;
BEGIN;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $rows),
r AS MATERIALIZED (  -- once per row: each use of a column sees the same value
  SELECT i, abs(random()) % 1000000 / 1000000.0 AS u, abs(random()) % 100 AS kind,
         18.0 + (abs(random()) % 21) * 0.5 AS ambient, abs(random()) % 100 AS form
  FROM n)
INSERT INTO submissions (id, received_ms, digest, implausible, implausible_reasons, test_type,
  stress_method, cpu_model, cpu_cores, gpu_model, gpu_vram, os, device_type, laptop_model,
  cooling_type, cooling_model, ambient_temp, cpu_temp_idle, cpu_temp_load, gpu_temp_idle,
  gpu_temp_load, cpu_usage_max, gpu_usage_max, test_duration, cli_version, session_id)
SELECT printf('%022d', i), 1700000000000 + i * 1000, printf('%064d', i),
  CASE WHEN kind < 2 THEN 1 ELSE 0 END,
  CASE WHEN kind < 2 THEN 'CPU idle temperature above load temperature' ELSE '' END,
  CASE WHEN kind < 70 THEN 'cpu' WHEN kind < 90 THEN 'both' ELSE 'gpu' END, 'cli_tool',
  'Bench CPU ' || CAST(300 * pow(u, 3) AS INTEGER), 8,
  'Bench GPU ' || (abs(random()) % 100), '8 GB', 'Debian GNU/Linux 12',
  CASE WHEN form < 15 THEN 'laptop' ELSE 'desktop' END,
  CASE WHEN form < 15 THEN 'Bench Laptop ' || (abs(random()) % 200) END,
  CASE WHEN form >= 15 THEN CASE abs(random()) % 9 WHEN 0 THEN 'stock' WHEN 1 THEN 'air'
    WHEN 2 THEN 'air' WHEN 3 THEN 'air' WHEN 4 THEN 'aio' WHEN 5 THEN 'aio'
    WHEN 6 THEN 'custom_loop' WHEN 7 THEN 'passive' ELSE 'other' END END,
  CASE WHEN form >= 15 THEN 'Cooler ' || (abs(random()) % 40) END, ambient, ambient + 8 + (abs(random()) % 80) * 0.125,
  50.0 + (abs(random()) % 400) * 0.125, ambient + 6 + (abs(random()) % 40) * 0.5,
  45.0 + (abs(random()) % 45), 100.0, 99.0, 120, '1.2.6',
  printf('cli-%016x', abs(random()) % ($rows * 7 / 10))
FROM r;
COMMIT;
SQL
echo "filled $rows results in $(echo "$(date +%s.%N) - $started" | bc) s"

# Runs wrk and prints "requests/s p50_ms p99_ms errors".
load() {
  wrk "$@" --latency | awk '
    function ms(v) { if (v ~ /us$/) return v / 1000; if (v ~ /ms$/) return v + 0; return v * 1000 }
    /Requests\/sec/ { rps = $2 }
    /^ +50%/ { p50 = ms($2) } /^ +99%/ { p99 = ms($2) }
    /Non-2xx/ { errors += $NF } /Socket errors/ { errors += 1 }
    END { printf "%.0f %.2f %.2f %d\n", rps, p50, p99, errors + 0 }'
}

# Pages of plausible desktop CPU results of the largest cohort, in random order.
biggest=$(sqlite3 "$db" "SELECT name FROM cohort_values WHERE part = 'cpu' AND grouping = 'model'
  AND test_type = 'cpu' AND metric = 'load' GROUP BY name ORDER BY sum(n) DESC LIMIT 1")
cohort=$(sqlite3 "$db" "SELECT sum(n) FROM cohort_values WHERE part = 'cpu' AND grouping = 'model'
  AND name = '$biggest' AND test_type = 'cpu' AND metric = 'load'")
sqlite3 "$db" "SELECT id FROM submissions WHERE cpu_model = '$biggest' AND test_type = 'cpu'
  AND implausible = 0 AND device_type = 'desktop' ORDER BY random() LIMIT 50000" >"$work/ids.txt"
one=$(head -n1 "$work/ids.txt")

start_peer_nginx "$work"
start_server
page_bytes=$(curl -s "http://127.0.0.1:$server_port/results/$one" | wc -c)

read -r render_rps render_p50 render_p99 render_err < <(IDS_FILE="$work/ids.txt" load -t1 -c1 \
  -d"${seconds}s" -s "$here/bench/server/get_pages.lua" "http://127.0.0.1:$server_port")
read -r nginx_rps _ _ nginx_err < <(load -t2 -c32 -d"${seconds}s" \
  "http://127.0.0.1:$nginx_port/page.txt")
read -r page_rps page_p50 page_p99 page_err < <(load -t2 -c32 -d"${seconds}s" \
  "http://127.0.0.1:$server_port/results/$one")
read -r fresh_rps _ _ fresh_err < <(IDS_FILE="$work/ids.txt" load -t2 -c32 -d"${seconds}s" \
  -s "$here/bench/server/get_pages.lua" "http://127.0.0.1:$server_port")
# A render may take seconds here: a longer run and a longer wait than wrk's 2 s before a timeout.
read -r board_rps board_p50 board_p99 board_err < <(MODEL="$biggest" load -t1 -c1 -d30s \
  --timeout 60s -s "$here/bench/server/get_leaderboard.lua" "http://127.0.0.1:$server_port")
stop_server
if [ $((render_err + nginx_err + page_err + fresh_err + board_err)) -ne 0 ]; then
  echo "pages_bench: some requests failed" >&2
fi

echo "largest cohort: $biggest, $cohort plausible CPU tests; page of $page_bytes bytes"
echo "render one result page (uncached, one connection): p50 ${render_p50} ms, p99 ${render_p99} ms" \
  "($render_rps pages/s)   targets: p50 < 5 ms, p99 < 20 ms"
awk -v a="$page_rps" -v b="$nginx_rps" 'BEGIN { printf "one result page at 32 connections: %s/s, nginx 4 KB file: %s/s, ratio %.2f   target >= 0.5\n", a, b, a / b }'
echo "  (p50 ${page_p50} ms, p99 ${page_p99} ms)"
awk -v a="$fresh_rps" -v b="$nginx_rps" 'BEGIN { printf "distinct uncached pages at 32 connections: %s/s, ratio %.2f\n", a, a / b }'
echo "render the leaderboard of $biggest (uncached, one connection): p50 ${board_p50} ms," \
  "p99 ${board_p99} ms (over a 30 s run)"
echo "store on disk: $(du -cb "$work/data"/calorimon.sqlite3* | tail -n1 | cut -f1) bytes" \
  "($(du -ch "$work/data"/calorimon.sqlite3* | tail -n1 | cut -f1))"
