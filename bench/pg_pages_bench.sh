#!/usr/bin/env bash
# Fills a PostgreSQL database with 1,000,000 generated results spread as bench/pages_bench.sh
# spreads them for SQLite (300 CPU models, a few holding most results, the same figures worked out
# as the service works them out, the pages measured given a 600-point record), and prints, with the
# service running over that database: the time to render one result page with every comparison
# block and the chart of its record (p50, p99 over pages of the largest cohort, one connection),
# the time to render the leaderboard /cpus/{model} of the largest model (p50, p99, one
# connection), distinct result pages per second at 32 connections with one and with two
# instances (2 wrk threads in all: with two instances one wrk process per instance, half of each),
# and the database's size. The instances keep no answers (--cache-bytes 0): every page is
# rendered anew. With several rounds the instances are started afresh for each, and
# every figure is given as the median with the lowest and highest of the rounds.
# The rows go in with the counting triggers off, and the count tables are then filled by the
# backfill statements of the migrations, as an upgrade over existing rows fills them.
# Not a test: the figures depend on the machine.
# Usage: bench/pg_pages_bench.sh [results, default 1000000] [seconds per load, default 8]
#        [rounds, default 1]
# With CALORIMON_BENCH_KEEP=1 the filled database is kept after the run (its cluster halted), and a
# later run with it set measures that database again instead of filling a new one.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
rows=${1:-1000000}
seconds=${2:-8}
rounds=${3:-1}
# Pages measured, each with a record.
shown=10000
build="$here/build/server"
work="$here/build/pg-pages-bench"
cluster="$here/tests/server/pg/cluster.sh"
migrations="$here/src/server/store/pg/migrations"

# shellcheck source=bench/server/common.sh
. "$here/bench/server/common.sh"
for tool in wrk curl python3 psql; do
  command -v "$tool" >/dev/null || { echo "pg_pages_bench: $tool is missing" >&2; exit 1; }
done

keep=${CALORIMON_BENCH_KEEP:-0}
reused=0
if [ "$keep" = 1 ] && [ -f "$work/filled" ]; then
  reused=1
else
  rm -rf "$work" && mkdir -p "$work"
fi
cleanup() {
  stop_instances
  if [ "$keep" = 1 ]; then bash "$cluster" halt "$work/pg" || true
  else bash "$cluster" stop "$work/pg" || true; fi
}
trap cleanup EXIT
url=$(bash "$cluster" start "$work/pg" "$(free_port)")
sql() { psql "$url" -qAt -v ON_ERROR_STOP=1 "$@"; }

# Starts an instance over the database; prints its port.
start_instance() {
  local port
  port=$(free_port)
  "$server" --listen "127.0.0.1:$port" --rate-limit 0 --cache-bytes 0 --no-access-log --database "$url" \
    >/dev/null 2>>"$work/server.log" &
  echo $! >>"$work/pids"
  for _ in $(seq 200); do
    curl -sf "http://127.0.0.1:$port/healthz" >/dev/null && { echo "$port"; return 0; }
    sleep 0.05
  done
  echo "pg_pages_bench: an instance did not start" >&2; cat "$work/server.log" >&2; exit 1
}

if [ "$reused" = 0 ]; then
# The service creates the schema; the generated rows then go in through SQL.
start_instance >/dev/null
stop_instances
started=$(date +%s.%N)
# Figures are rounded as figures.cpp rounds them, std::round(x / step) * step with halves away
# from zero (PostgreSQL's round of a double rounds halves to even): floor(x / step + 0.5) * step.
sql <<SQL
SET synchronous_commit = off;
ALTER TABLE submissions DISABLE TRIGGER USER;
WITH r AS MATERIALIZED (  -- once per row: each use of a column sees the same value
  SELECT i, floor(300 * power(random(), 3))::int AS model, floor(random() * 100)::int AS kind,
         18.0::float8 + floor(random() * 21) * 0.5 AS ambient, floor(random() * 100)::int AS form,
         floor(random() * 9)::int AS cooling, floor(random() * 40)::int AS cooler,
         50.0::float8 + floor(random() * 400) * 0.125 AS cpu_load,
         45.0::float8 + floor(random() * 45) AS gpu_load,
         i > $rows * 4 / 10 AS recorded,  -- the newer results: a tool that sends a record
         floor(random() * 100)::int AS how, floor(random() * 1000)::int AS spread,
         floor(random() * 100)::int AS gpu
  FROM generate_series(1, $rows) AS i),
f AS MATERIALIZED (  -- the temperature compared: the plateau, or the load reading, to 0.1 °C
  SELECT r.*, CASE WHEN kind < 90 THEN floor(cpu_load / 0.1::float8 + 0.5) * 0.1::float8 END
                AS cpu_figure,
         CASE WHEN kind >= 70 THEN floor(gpu_load / 0.1::float8 + 0.5) * 0.1::float8 END
           AS gpu_figure
  FROM r),
p AS MATERIALIZED (  -- the power over the plateau, to 0.1 W, in 9 of 10 records
  SELECT f.*,
    CASE WHEN recorded AND cpu_figure IS NOT NULL AND how % 10 <> 9 THEN floor(least(300.0::float8,
      greatest(15.0::float8, (cpu_figure - ambient) / (0.15::float8 + cooler * 0.006::float8
        + spread * 0.00015::float8
        + CASE cooling WHEN 7 THEN 0.25::float8 WHEN 0 THEN 0.08::float8 ELSE 0 END)))
      / 0.1::float8 + 0.5) * 0.1::float8 END AS cpu_power,
    CASE WHEN recorded AND gpu_figure IS NOT NULL AND how % 10 <> 8 THEN floor(least(450.0::float8,
      greatest(30.0::float8, (gpu_figure - ambient) / (0.12::float8 + spread * 0.00025::float8)))
      / 0.1::float8 + 0.5) * 0.1::float8 END AS gpu_power
  FROM f)
INSERT INTO submissions (id, received_ms, digest, implausible, implausible_reasons, test_type,
  stress_method, cpu_model, cpu_cores, gpu_model, gpu_group, gpu_vram, os, device_type, laptop_model,
  cooling_type, cooling_model, ambient_temp, cpu_temp_idle, cpu_temp_load, gpu_temp_idle,
  gpu_temp_load, cpu_usage_max, gpu_usage_max, test_duration, cli_version, session_id,
  cpu_sensor, gpu_sensor, session_keyed, cpu_reading, cpu_figure, cpu_power, cpu_resistance,
  gpu_reading, gpu_figure, gpu_power, gpu_resistance)
SELECT lpad(i::text, 22, '0'), 1700000000000 + i * 1000, lpad(i::text, 64, '0'),
  CASE WHEN kind < 2 THEN 1 ELSE 0 END,
  CASE WHEN kind < 2 THEN 'CPU idle temperature above load temperature' ELSE '' END,
  CASE WHEN kind < 70 THEN 'cpu' WHEN kind < 90 THEN 'both' ELSE 'gpu' END, 'cli_tool',
  'Bench CPU ' || model, 8,
  'Bench GPU ' || gpu, 'Bench GPU ' || gpu, '8 GB', 'Debian GNU/Linux 12',
  CASE WHEN form < 15 THEN 'laptop' ELSE 'desktop' END,
  CASE WHEN form < 15 THEN 'Bench Laptop ' || floor(random() * 200)::int END,
  CASE WHEN form >= 15 THEN (ARRAY['stock', 'air', 'air', 'air', 'aio', 'aio', 'custom_loop',
    'passive', 'other'])[1 + cooling] END,
  CASE WHEN form >= 15 THEN 'Cooler ' || cooler END,
  ambient, ambient + 8 + floor(random() * 80) * 0.125,
  cpu_load, ambient + 6 + floor(random() * 40) * 0.5, gpu_load, 100.0, 99.0,
  CASE WHEN recorded THEN 600 ELSE 120 END, '1.2.6',
  'cli-' || lpad(to_hex(CASE WHEN recorded THEN $rows + floor(random() * ($rows / 5))::bigint
                             ELSE floor(random() * ($rows * 7 / 10))::bigint END), 16, '0'),
  CASE WHEN recorded THEN CASE WHEN how < 3 THEN 'board:acpitz' WHEN model % 2 = 0
    THEN 'hwmon:k10temp Tctl' ELSE 'hwmon:coretemp Package id 0' END END,
  CASE WHEN recorded THEN 'nvidia-smi:temperature.gpu' END, CASE WHEN recorded THEN 1 ELSE 0 END,
  CASE WHEN cpu_figure IS NULL OR NOT recorded THEN 'single' WHEN how < 3 THEN 'board'
       WHEN how < 12 THEN 'unsteady' ELSE 'steady' END,
  cpu_figure, cpu_power,
  floor((cpu_figure - ambient) / cpu_power / 0.01::float8 + 0.5) * 0.01::float8,
  CASE WHEN gpu_figure IS NULL OR NOT recorded THEN 'single' WHEN spread % 10 = 0 THEN 'unsteady'
       ELSE 'steady' END,
  gpu_figure, gpu_power,
  floor((gpu_figure - ambient) / gpu_power / 0.01::float8 + 0.5) * 0.01::float8
FROM p;
ALTER TABLE submissions ENABLE TRIGGER USER;
SQL
inserted=$(date +%s.%N)
# Each count table is counted anew by the backfill statement of the newest migration that has one
# for it (an unindented INSERT; the triggers' are indented), in the order of the migrations, as an
# upgrade over existing rows counts it; tables a later step dropped are left out.
tables=$(sql -c "SELECT string_agg(table_name, ' ') FROM information_schema.tables
  WHERE table_schema = current_schema()")
backfills=$(awk -v tables=" $tables " '
  /^INSERT INTO/ { table = $3; on = 1; text = "" }
  on { text = text $0 "\n" }
  on && /;$/ {
    on = 0
    if (index(tables, " " table " ")) { last[table] = text; order[table] = ++made }
  }
  END {
    for (t in order) at[order[t]] = t
    for (i = 1; i <= made; i++) if (i in at) printf "%s", last[at[i]]
  }' "$migrations"/*.sql)
counts=$(printf '%s' "$backfills" | awk '/^INSERT INTO/ { printf "%s%s", sep, $3; sep = ", " }')
{
  # The count tables' own triggers (quartiles kept from the value counts) wait for the backfill.
  for table in ${counts//,/}; do echo "ALTER TABLE $table DISABLE TRIGGER USER;"; done
  echo "TRUNCATE $counts;"
  printf '%s\n' "$backfills"
  for table in ${counts//,/}; do echo "ALTER TABLE $table ENABLE TRIGGER USER;"; done
  echo "ANALYZE submissions, $counts;"
} | sql
filled=$(date +%s.%N)
echo "filled $rows results in $(echo "$inserted - $started" | bc) s," \
  "counted them in $(echo "$filled - $inserted" | bc) s"
"$server" --check --database "$url" >"$work/check.txt" || {
  echo "pg_pages_bench: the count tables differ from a recount" >&2; cat "$work/check.txt" >&2; exit 1; }
fi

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

# The pages measured: steady results with the power known of plausible desktop CPU tests of the
# largest cohort, in random order, each given a 600-point record made as bench/pages_bench.sh
# makes it (its last minute averages to the row's figure and power).
biggest=$(sql -c "SELECT name FROM cohort_values WHERE part = 'cpu' AND grouping = 'model'
  AND test_type = 'cpu' AND metric = 'load' GROUP BY name ORDER BY sum(n) DESC LIMIT 1")
cohort=$(sql -c "SELECT sum(n) FROM cohort_values WHERE part = 'cpu' AND grouping = 'model'
  AND name = '$biggest' AND test_type = 'cpu' AND metric = 'load'")
steady=$(sql -c "SELECT sum(n) FROM cohort_values WHERE part = 'cpu' AND grouping = 'model'
  AND name = '$biggest' AND test_type = 'cpu' AND reading = 'steady' AND metric = 'resistance'")
if [ "$reused" = 0 ]; then
started=$(date +%s.%N)
sql <<SQL
CREATE TEMP TABLE shown AS
SELECT id, cpu_figure AS plateau, cpu_power AS watts, cpu_temp_idle AS idle, ambient_temp AS room,
       20 + floor(random() * 40)::int AS tau, floor(random() * 1000000)::bigint AS seed
FROM submissions
WHERE cpu_model = '$biggest' AND test_type = 'cpu' AND implausible = 0 AND device_type = 'desktop'
  AND cpu_reading = 'steady' AND cpu_power IS NOT NULL
ORDER BY random() LIMIT $shown;
UPDATE submissions AS s SET record = g.record
FROM (
  SELECT id, '{"interval":1,"cpuTemp":[' || string_agg(temp, ',' ORDER BY k)
      || '],"gpuTemp":null,"cpuUsage":[' || string_agg(usage, ',' ORDER BY k)
      || '],"gpuUsage":null,"cpuPower":[' || string_agg(power, ',' ORDER BY k)
      || '],"gpuPower":null,"cpuClock":[' || string_agg(clock, ',' ORDER BY k)
      || '],"cpuThrottle":[' || string_agg(throttle, ',' ORDER BY k)
      || '],"gpuThrottle":null,"fan":[' || string_agg(fan, ',' ORDER BY k) || ']}' AS record
  FROM (
    SELECT id, k,
           round((CASE WHEN k < 540 THEN curve + (floor(random() * 7) - 3) * 0.1
                       ELSE plateau + pair % 4 * 0.1 * side END)::numeric, 1)::text AS temp,
           CASE WHEN k = 0 THEN '61.5'
                ELSE round((100 - floor(random() * 4) * 0.1)::numeric, 1)::text END AS usage,
           round((CASE WHEN k < 28 THEN watts * 1.25 + (floor(random() * 11) - 5) * 0.1
                       WHEN k < 540 THEN watts + (floor(random() * 11) - 5) * 0.1
                       ELSE watts + pair % 9 * 0.1 * side END)::numeric, 1)::text AS power,
           (4900 - trunc((curve - idle) * 6)::int + floor(random() * 41)::int - 20)::text AS clock,
           (CASE WHEN plateau > 95 AND k > 200 THEN (k - 200) / 40 ELSE 0 END)::text AS throttle,
           (700 + trunc((curve - room) * 20)::int + floor(random() * 31)::int - 15)::text AS fan
    FROM (SELECT shown.*, k,
                 idle + (plateau - idle) * (1 - exp(-(k + 1)::float8 / tau)) AS curve,
                 (k - 540) / 2 * 7919 + seed AS pair, 1 - 2 * (k % 2) AS side
          FROM shown, generate_series(0, 599) AS k) AS t) AS v
  GROUP BY id) AS g
WHERE s.id = g.id;
ANALYZE submissions;
\o $work/ids.txt
SELECT id FROM shown ORDER BY random();
SQL
echo "gave $(wc -l <"$work/ids.txt") pages a record in $(echo "$(date +%s.%N) - $started" | bc) s"
touch "$work/filled"
fi
one=$(head -n1 "$work/ids.txt")
board_path="/cpus/$(python3 -c 'import sys, urllib.parse; print(urllib.parse.quote(sys.argv[1]))' "$biggest")"

render_p50=() render_p99=() render_rps=() board_p50=() board_p99=() board_rps=() one_rps=()
two_rps=() failed=0
for round in $(seq "$rounds"); do
  port=$(start_instance)
  if [ "$round" -eq 1 ]; then
    page_bytes=$(curl -s "http://127.0.0.1:$port/results/$one" | wc -c)
    board_bytes=$(curl -s "http://127.0.0.1:$port$board_path" | wc -c)
  fi
  read -r r_rps r_p50 r_p99 r_err < <(IDS_FILE="$work/ids.txt" measure -t1 -c1 \
    -d"${seconds}s" -s "$here/bench/server/get_pages.lua" "http://127.0.0.1:$port")
  # A leaderboard may take seconds here: a longer wait than wrk's 2 s before a timeout.
  read -r b_rps b_p50 b_p99 b_err < <(MODEL="$biggest" measure -t1 -c1 -d"${seconds}s" \
    --timeout 60s -s "$here/bench/server/get_leaderboard.lua" "http://127.0.0.1:$port")
  read -r o_rps o_err < <(pages_per_second "$port")
  stop_instances
  p1=$(start_instance)
  p2=$(start_instance)
  read -r t_rps t_err < <(pages_per_second "$p1" "$p2")
  stop_instances
  failed=$((failed + r_err + b_err + o_err + t_err))
  render_p50+=("$r_p50") render_p99+=("$r_p99") render_rps+=("$r_rps") board_p50+=("$b_p50")
  board_p99+=("$b_p99") board_rps+=("$b_rps") one_rps+=("$o_rps") two_rps+=("$t_rps")
  if [ "$rounds" -gt 1 ]; then
    printf 'round %d: render p50 %s ms p99 %s ms; leaderboard p50 %s ms p99 %s ms;' \
      "$round" "$r_p50" "$r_p99" "$b_p50" "$b_p99"
    printf ' distinct pages %s/s with one instance, %s/s with two\n' "$o_rps" "$t_rps"
  fi
done
if [ "$failed" -ne 0 ]; then
  echo "pg_pages_bench: some requests failed" >&2
fi

echo "largest cohort: $biggest, $cohort plausible CPU tests, $steady of them steady with the" \
  "power known; page of $page_bytes bytes, leaderboard of $board_bytes bytes"
echo "render one result page (uncached, one connection):" \
  "p50 $(over_rounds %.2f "${render_p50[@]}") ms," \
  "p99 $(over_rounds %.2f "${render_p99[@]}") ms ($(over_rounds %.0f "${render_rps[@]}") pages/s)"
echo "render the leaderboard $board_path (uncached, one connection):" \
  "p50 $(over_rounds %.2f "${board_p50[@]}") ms, p99 $(over_rounds %.2f "${board_p99[@]}") ms" \
  "($(over_rounds %.0f "${board_rps[@]}") pages/s)"
echo "distinct uncached pages at 32 connections:" \
  "one instance $(over_rounds %.0f "${one_rps[@]}")/s," \
  "two instances $(over_rounds %.0f "${two_rps[@]}")/s"
echo "database on disk: $(sql -c "SELECT pg_size_pretty(pg_database_size(current_database()))")"
