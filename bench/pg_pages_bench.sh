#!/usr/bin/env bash
# Fills a PostgreSQL database with 1,000,000 generated results spread as bench/pages_bench.sh
# spreads them for SQLite (300 CPU models, a few holding most results), and prints, with the
# service running over that database: the time to render one result page with every comparison
# block (p50, p99 over pages of the largest cohort, one connection, none answered from memory),
# the time to render the leaderboard /cpus/{model} of the largest model (p50, p99, one connection,
# each request under another spelling of the path so none is answered from memory), distinct
# result pages per second at 32 connections with one and with two instances (2 wrk threads in all:
# with two instances one wrk process per instance, half of each), and the database's size.
# The rows go in with the counting trigger off, and the counts are then filled by the backfill
# statements of the migrations themselves, as an upgrade over existing rows fills them.
# Not a test: the figures depend on the machine.
# Usage: bench/pg_pages_bench.sh [results, default 1000000] [seconds per load, default 8]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
rows=${1:-1000000}
seconds=${2:-8}
build="$here/build/server"
work="$here/build/pg-pages-bench"
cluster="$here/tests/server/pg/cluster.sh"
migrations="$here/src/server/store/pg/migrations"

# shellcheck source=bench/server/common.sh
. "$here/bench/server/common.sh"
for tool in wrk curl python3 psql; do
  command -v "$tool" >/dev/null || { echo "pg_pages_bench: $tool is missing" >&2; exit 1; }
done

rm -rf "$work" && mkdir -p "$work"
cleanup() {
  stop_instances
  bash "$cluster" stop "$work/pg" || true
}
trap cleanup EXIT
url=$(bash "$cluster" start "$work/pg" "$(free_port)")
sql() { psql "$url" -qAt -v ON_ERROR_STOP=1 "$@"; }

# Starts an instance over the database; prints its port.
start_instance() {
  local port
  port=$(free_port)
  "$server" --listen "127.0.0.1:$port" --rate-limit 0 --no-access-log --database "$url" \
    >/dev/null 2>>"$work/server.log" &
  echo $! >>"$work/pids"
  for _ in $(seq 200); do
    curl -sf "http://127.0.0.1:$port/healthz" >/dev/null && { echo "$port"; return 0; }
    sleep 0.05
  done
  echo "pg_pages_bench: an instance did not start" >&2; cat "$work/server.log" >&2; exit 1
}

# The service creates the schema; the generated rows then go in through SQL.
start_instance >/dev/null
stop_instances
started=$(date +%s.%N)
sql <<SQL
SET synchronous_commit = off;
ALTER TABLE submissions DISABLE TRIGGER submissions_count_cohorts;
INSERT INTO submissions (id, received_ms, digest, implausible, implausible_reasons, test_type,
  stress_method, cpu_model, cpu_cores, gpu_model, gpu_vram, os, device_type, laptop_model,
  cooling_type, cooling_model, ambient_temp, cpu_temp_idle, cpu_temp_load, gpu_temp_idle,
  gpu_temp_load, cpu_usage_max, gpu_usage_max, test_duration, cli_version, session_id)
SELECT lpad(i::text, 22, '0'), 1700000000000 + i * 1000, lpad(i::text, 64, '0'),
  CASE WHEN kind < 2 THEN 1 ELSE 0 END,
  CASE WHEN kind < 2 THEN 'CPU idle temperature above load temperature' ELSE '' END,
  CASE WHEN kind < 70 THEN 'cpu' WHEN kind < 90 THEN 'both' ELSE 'gpu' END, 'cli_tool',
  'Bench CPU ' || floor(300 * power(u, 3))::int, 8,
  'Bench GPU ' || floor(random() * 100)::int, '8 GB', 'Debian GNU/Linux 12',
  CASE WHEN form < 15 THEN 'laptop' ELSE 'desktop' END,
  CASE WHEN form < 15 THEN 'Bench Laptop ' || floor(random() * 200)::int END,
  CASE WHEN form >= 15 THEN (ARRAY['stock', 'air', 'air', 'air', 'aio', 'aio', 'custom_loop',
    'passive', 'other'])[1 + floor(random() * 9)::int] END,
  CASE WHEN form >= 15 THEN 'Cooler ' || floor(random() * 40)::int END,
  ambient, ambient + 8 + floor(random() * 80) * 0.125,
  50.0 + floor(random() * 400) * 0.125, ambient + 6 + floor(random() * 40) * 0.5,
  45.0 + floor(random() * 45), 100.0, 99.0, 120, '1.2.6',
  'cli-' || lpad(to_hex(floor(random() * ($rows * 7 / 10))::bigint), 16, '0')
FROM (SELECT i, random() AS u, floor(random() * 100)::int AS kind,
             18.0 + floor(random() * 21) * 0.5 AS ambient, floor(random() * 100)::int AS form
      FROM generate_series(1, $rows) AS i) AS r;
ALTER TABLE submissions ENABLE TRIGGER submissions_count_cohorts;
SQL
inserted=$(date +%s.%N)
# The backfill statements are the migrations' unindented INSERTs (the trigger's are indented).
{
  echo "TRUNCATE cohort_values, cohort_bins, cooler_rises;"
  for step in "$migrations"/*.sql; do
    awk '/^INSERT INTO/ { on = 1 } on { print } on && /;$/ { on = 0 }' "$step"
  done
  echo "ANALYZE submissions, cohort_values, cohort_bins, cooler_rises;"
} | sql
filled=$(date +%s.%N)
echo "filled $rows results in $(echo "$inserted - $started" | bc) s," \
  "counted them in $(echo "$filled - $inserted" | bc) s"

# Runs wrk and prints "requests/s p50_ms p99_ms errors".
measure() {
  wrk "$@" --latency | awk '
    function ms(v) { if (v ~ /us$/) return v / 1000; if (v ~ /ms$/) return v + 0; return v * 1000 }
    /Requests\/sec/ { rps = $2 }
    /^ +50%/ { p50 = ms($2) } /^ +99%/ { p99 = ms($2) }
    /Non-2xx/ { errors += $NF } /Socket errors/ { errors += 1 }
    END { printf "%.0f %.2f %.2f %d\n", rps, p50, p99, errors + 0 }'
}

# Distinct pages of the largest cohort at 32 connections split over the ports; prints the summed
# pages/s and the failed requests.
pages_per_second() {
  local each=$((32 / $#)) threads=$((2 / $#)) n=0
  for port in "$@"; do
    n=$((n + 1))
    IDS_FILE="$work/ids.txt" wrk -t"$threads" -c"$each" -d"${seconds}s" \
      -s "$here/bench/server/get_pages.lua" "http://127.0.0.1:$port" >"$work/wrk.$n" &
  done
  wait
  cat "$work"/wrk.[0-9]* | awk '/Requests\/sec/ { rps += $2 } /Non-2xx/ { errors += $NF }
    /Socket errors/ { errors += 1 } END { printf "%.0f %d\n", rps, errors + 0 }'
  rm -f "$work"/wrk.[0-9]*
}

biggest=$(sql -c "SELECT name FROM cohort_values WHERE part = 'cpu' AND grouping = 'model'
  AND test_type = 'cpu' AND metric = 'load' GROUP BY name ORDER BY sum(n) DESC LIMIT 1")
cohort=$(sql -c "SELECT sum(n) FROM cohort_values WHERE part = 'cpu' AND grouping = 'model'
  AND name = '$biggest' AND test_type = 'cpu' AND metric = 'load'")
sql -c "SELECT id FROM submissions WHERE cpu_model = '$biggest' AND test_type = 'cpu'
  AND implausible = 0 AND device_type = 'desktop' ORDER BY random() LIMIT 50000" >"$work/ids.txt"
one=$(head -n1 "$work/ids.txt")

port=$(start_instance)
page_bytes=$(curl -s "http://127.0.0.1:$port/results/$one" | wc -c)
board_path="/cpus/$(python3 -c 'import sys, urllib.parse; print(urllib.parse.quote(sys.argv[1]))' "$biggest")"
board_bytes=$(curl -s "http://127.0.0.1:$port$board_path" | wc -c)
read -r render_rps render_p50 render_p99 render_err < <(IDS_FILE="$work/ids.txt" measure -t1 -c1 \
  -d"${seconds}s" -s "$here/bench/server/get_pages.lua" "http://127.0.0.1:$port")
read -r board_rps board_p50 board_p99 board_err < <(MODEL="$biggest" measure -t1 -c1 \
  -d"${seconds}s" -s "$here/bench/server/get_leaderboard.lua" "http://127.0.0.1:$port")
read -r one_rps one_err < <(pages_per_second "$port")
stop_instances
p1=$(start_instance)
p2=$(start_instance)
read -r two_rps two_err < <(pages_per_second "$p1" "$p2")
stop_instances
if [ $((render_err + board_err + one_err + two_err)) -ne 0 ]; then
  echo "pg_pages_bench: some requests failed" >&2
fi

echo "largest cohort: $biggest, $cohort plausible CPU tests; page of $page_bytes bytes," \
  "leaderboard of $board_bytes bytes"
echo "render one result page (uncached, one connection): p50 ${render_p50} ms," \
  "p99 ${render_p99} ms ($render_rps pages/s)"
echo "render the leaderboard $board_path (uncached, one connection): p50 ${board_p50} ms," \
  "p99 ${board_p99} ms ($board_rps pages/s)"
echo "distinct uncached pages at 32 connections: one instance $one_rps/s, two instances $two_rps/s"
echo "database on disk: $(sql -c "SELECT pg_size_pretty(pg_database_size(current_database()))")"
