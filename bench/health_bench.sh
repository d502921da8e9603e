#!/usr/bin/env bash
# Fills a store with generated results, then for three rounds (a fresh server each) times
# /healthz with wrk at one connection twice: with the service idle, and while two other wrk load
# it with /metrics (8 connections) and with result pages each rendered anew (8 connections, every
# request another id, so none is answered from memory). Prints /healthz p50/p90/p99/max per round
# and their spread over the rounds, and loaded p99 / idle p99. Not a test: the figures depend on
# the machine, and the machine's cores are shared by the server and the three wrk.
# Usage: bench/health_bench.sh [results, default 1000000] [seconds per load, default 10]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
rows=${1:-1000000}
seconds=${2:-10}
rounds=3
target_p99_ms=20
build="$here/build/server"
work="$here/build/health-bench"
export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}

# shellcheck source=bench/server/common.sh
. "$here/bench/server/common.sh"
for tool in wrk curl sqlite3; do
  command -v "$tool" >/dev/null || {
    echo "health_bench: $tool is missing (bash scripts/install-deps.sh test)" >&2; exit 1; }
done

rm -rf "$work" && mkdir -p "$work/data"
server_pid=""
load_pids=()
cleanup() {
  local pid
  for pid in "${load_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  return 0
}
trap cleanup EXIT

start_server() {
  server_port=$(free_port)
  "$server" --listen "127.0.0.1:$server_port" --data "$work/data" --rate-limit 0 \
    --no-access-log 2>"$work/server.log" &
  server_pid=$!
  for _ in $(seq 600); do
    curl -sf "http://127.0.0.1:$server_port/healthz" >/dev/null && return 0
    sleep 0.05
  done
  echo "health_bench: the server did not start" >&2; cat "$work/server.log" >&2; exit 1
}
stop_server() { kill "$server_pid"; wait "$server_pid" || true; server_pid=""; }

# The server creates the schema; the rows then go in through SQL. Every column of the results
# table is filled: a loaded part's figure is its load reading (no record), as for a document sent
# without one. The trigger that counts each insert into the count tables is set aside meanwhile,
# and the tables are counted once from the schema's own views at the end, as its migrations count
# results stored before them: the same counts, minutes sooner.
start_server
stop_server
db="$work/data/calorimon.sqlite3"
count_trigger=$(sqlite3 "$db" "SELECT sql FROM sqlite_master WHERE type = 'trigger'
  AND name = 'submissions_count_cohorts'")
started=$(date +%s.%N)
sqlite3 "$db" >/dev/null <<SQL
PRAGMA journal_mode = WAL;
PRAGMA synchronous = OFF;
BEGIN;
DROP TRIGGER submissions_count_cohorts;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $rows),
r AS MATERIALIZED (  -- once per row: each use of a column sees the same value
  SELECT i, abs(random()) % 100 AS kind, abs(random()) % 100 AS form,
         18.0 + (abs(random()) % 21) * 0.5 AS ambient,
         50.0 + (abs(random()) % 400) * 0.125 AS cpu_load, 45.0 + (abs(random()) % 45) AS gpu_load
  FROM n),
s AS MATERIALIZED (
  SELECT *, CASE WHEN kind < 70 THEN 'cpu' WHEN kind < 90 THEN 'both' ELSE 'gpu' END AS test_type
  FROM r)
INSERT INTO submissions (id, received_ms, digest, implausible, implausible_reasons, test_type,
  stress_method, cpu_model, cpu_cores, cpu_threads, gpu_model, gpu_vram, os, device_type,
  laptop_model, cooling_type, cooling_model, ambient_temp, cpu_temp_idle, cpu_temp_load,
  gpu_temp_idle, gpu_temp_load, cpu_usage_max, gpu_usage_max, test_duration, cli_version,
  session_id, session_keyed, cpu_sensor, gpu_sensor, record, cpu_reading, cpu_figure, cpu_power,
  cpu_resistance, gpu_reading, gpu_figure, gpu_power, gpu_resistance)
SELECT printf('%022d', i), 1700000000000 + i * 1000, printf('%064d', i), 0, '', test_type,
  'cli_tool', 'Bench CPU ' || (abs(random()) % 300), 8, 16, 'Bench GPU ' || (abs(random()) % 100),
  '8 GB', 'Debian GNU/Linux 12', CASE WHEN form < 15 THEN 'laptop' ELSE 'desktop' END,
  CASE WHEN form < 15 THEN 'Bench Laptop ' || (abs(random()) % 200) END,
  CASE WHEN form >= 15 THEN 'air' END, CASE WHEN form >= 15 THEN 'Cooler ' || (abs(random()) % 40) END,
  ambient, ambient + 10.0, cpu_load, ambient + 6.0, gpu_load, 100.0, 99.0, 120, '1.2.6',
  printf('cli-%016x', i), 1, 'k10temp Tctl', 'amdgpu edge', NULL,
  'single', CASE WHEN test_type <> 'gpu' THEN cpu_load END, NULL, NULL,
  'single', CASE WHEN test_type <> 'cpu' THEN gpu_load END, NULL, NULL
FROM s;
INSERT INTO cohort_values (part, grouping, name, test_type, reading, metric, value, cooling_type, n)
SELECT part, grouping, name, test_type, reading, metric, value, cooling_type, count(*)
FROM cohort_entries WHERE name IS NOT NULL AND value IS NOT NULL
GROUP BY part, grouping, name, test_type, reading, metric, value, cooling_type;
INSERT INTO cohort_bins (part, grouping, name, test_type, reading, metric, cooling_type, bin, n)
SELECT part, grouping, name, test_type, reading, metric, cooling_type,
       CAST((value + 100.0) / 2.0 AS INTEGER), sum(n)
FROM cohort_values
GROUP BY part, grouping, name, test_type, reading, metric, cooling_type,
         CAST((value + 100.0) / 2.0 AS INTEGER);
INSERT INTO cooler_values (cpu_model, reading, metric, cooling_type, cooling_model, value, n)
SELECT cpu_model, reading, metric, cooling_type, cooling_model, value, count(*)
FROM cooler_entries WHERE value IS NOT NULL
GROUP BY cpu_model, reading, metric, cooling_type, cooling_model, value;
$count_trigger;
COMMIT;
SQL
echo "filled $rows results in $(echo "$(date +%s.%N) - $started" | bc) s"
"$server" --check --data "$work/data" >"$work/check.txt" || {
  echo "health_bench: the count tables differ from a recount" >&2; cat "$work/check.txt" >&2; exit 1; }

# Turns wrk --latency output into "requests/s p50 p90 p99 max errors", times in ms.
summary() {
  awk '
    function ms(v) { if (v ~ /us$/) return v / 1000; if (v ~ /ms$/) return v + 0; return v * 1000 }
    /^ +Latency +[0-9]/ { max = ms($4) }
    /Requests\/sec/ { rps = $2 }
    /^ +50%/ { p50 = ms($2) } /^ +90%/ { p90 = ms($2) } /^ +99%/ { p99 = ms($2) }
    /Non-2xx/ { errors += $NF } /Socket errors/ { errors += $4 + $6 + $8 + $10 }
    END { printf "%.0f %.2f %.2f %.2f %.2f %d\n", rps, p50, p90, p99, max, errors + 0 }' "$1"
}

# Times /healthz at one connection for the load's seconds, a request every millisecond after the
# answer before, into the file $1; a long wait before wrk gives up on a request, so that a slow
# answer counts in the latencies instead of as an error.
probe_health() {
  PACE_MS=1 wrk -t1 -c1 -d"${seconds}s" --timeout 10s --latency -s "$here/bench/server/paced.lua" \
    "http://127.0.0.1:$server_port/healthz" >"$1"
}

# loadavg: the machine's load average over a minute as the phase ends, others' work included.
printf '%-6s %-7s %9s %9s %9s %9s %9s %8s %9s %8s %8s\n' round health p50_ms p90_ms p99_ms max_ms \
  health/s metrics/s pages/s errors loadavg
results=()
for round in $(seq "$rounds"); do
  start_server
  # Result ids in a new random order each round: each page asked for is rendered anew.
  sqlite3 "$db" "SELECT id FROM submissions ORDER BY random() LIMIT 100000" >"$work/ids.txt"
  probe_health "$work/idle.txt"
  idle_load=$(cut -d' ' -f1 /proc/loadavg)
  # The two loads start first and end last, so that every /healthz timed below is under both.
  wrk -t1 -c8 -d"$((seconds + 2))s" "http://127.0.0.1:$server_port/metrics" >"$work/metrics.txt" &
  load_pids=($!)
  IDS_FILE="$work/ids.txt" wrk -t1 -c8 -d"$((seconds + 2))s" -s "$here/bench/server/get_pages.lua" \
    "http://127.0.0.1:$server_port" >"$work/pages.txt" &
  load_pids+=($!)
  sleep 1
  probe_health "$work/loaded.txt"
  busy_load=$(cut -d' ' -f1 /proc/loadavg)
  wait "${load_pids[@]}"
  load_pids=()
  stop_server
  read -r idle_rps idle_p50 idle_p90 idle_p99 idle_max idle_err < <(summary "$work/idle.txt")
  read -r busy_rps busy_p50 busy_p90 busy_p99 busy_max busy_err < <(summary "$work/loaded.txt")
  read -r metrics_rps _ _ _ _ metrics_err < <(summary "$work/metrics.txt")
  read -r pages_rps _ _ _ _ pages_err < <(summary "$work/pages.txt")
  printf '%-6s %-7s %9s %9s %9s %9s %9s %8s %9s %8s %8s\n' "$round" idle "$idle_p50" "$idle_p90" \
    "$idle_p99" "$idle_max" "$idle_rps" - - "$idle_err" "$idle_load"
  printf '%-6s %-7s %9s %9s %9s %9s %9s %8s %9s %8s %8s\n' "$round" loaded "$busy_p50" "$busy_p90" \
    "$busy_p99" "$busy_max" "$busy_rps" "$metrics_rps" "$pages_rps" \
    "$((busy_err + metrics_err + pages_err))" "$busy_load"
  ratio=$(awk -v a="$busy_p99" -v b="$idle_p99" 'BEGIN { printf "%.1f", a / (b > 0 ? b : 0.001) }')
  results+=("$idle_p50 $idle_p90 $idle_p99 $idle_max $busy_p50 $busy_p90 $busy_p99 $busy_max $ratio $metrics_rps $pages_rps")
done

printf '%s\n' "${results[@]}" | awk -v target="$target_p99_ms" '
  { for (i = 1; i <= NF; i++) { v[i, NR] = $i } }
  function spread(i, name, unit,   k, a, n, j, t) {
    n = 0
    for (k = 1; k <= NR; k++) { a[++n] = v[i, k] }
    for (k = 1; k <= n; k++) for (j = k + 1; j <= n; j++) if (a[j] < a[k]) { t = a[k]; a[k] = a[j]; a[j] = t }
    printf "%-36s median %s%s (%s to %s)\n", name, a[int((n + 1) / 2)], unit, a[1], a[n]
    return a[n]
  }
  END {
    spread(1, "/healthz idle p50:", " ms"); spread(2, "/healthz idle p90:", " ms")
    spread(3, "/healthz idle p99:", " ms"); spread(4, "/healthz idle max:", " ms")
    spread(5, "/healthz loaded p50:", " ms"); spread(6, "/healthz loaded p90:", " ms")
    worst = spread(7, "/healthz loaded p99:", " ms"); spread(8, "/healthz loaded max:", " ms")
    spread(9, "loaded p99 / idle p99:", "x")
    spread(10, "/metrics answered/s under load:", ""); spread(11, "pages rendered/s under load:", "")
    printf "target: /healthz p99 < %d ms under load; worst round %s ms: %s\n", target, worst,
      worst < target ? "within" : "over"
  }'
