#!/usr/bin/env bash
# Fills a store with 1,000,000 generated results over 300 CPU models (a few models hold most
# results, as in real life) and prints: the time to render one result page with every comparison
# block and the chart of its record (p50, p99 over pages of the largest cohort, none answered from
# memory), result pages per second under wrk at 32 connections as a ratio to nginx serving a 4 KB
# file, the time to render the leaderboard /cpus/{model} of the largest model (p50, p99, one
# connection, each request under another spelling of the path so none is answered from memory),
# and the store's size on disk. With several rounds the service is started afresh for each, and
# every figure is given as the median with the lowest and highest of the rounds.
# The results carry the figures the service works out when a result is posted (figures.cpp): the
# newer 60 % come from a tool that sends a record (mostly steady, with the power known), the older
# ones are single readings. The pages measured are steady results with a 600-point record; the
# other rows keep no record, so that the store stays of a sane size.
# Not a test: the figures depend on the machine.
# Usage: bench/pages_bench.sh [results, default 1000000] [seconds per load, default 8]
#        [rounds, default 1]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
rows=${1:-1000000}
seconds=${2:-8}
rounds=${3:-1}
# Pages measured, each with a record: more than the service's page memory holds (4096), so that
# walking through them in turn never finds one there.
shown=10000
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
# Figures are rounded as figures.cpp rounds them, round(x / step) * step, so that a page working
# them out again from its record finds the very values the count tables hold.
sqlite3 "$db" <<SQL
PRAGMA journal_mode = WAL;
PRAGMA synchronous = OFF;
-- The triggers write all over the count tables: with the default cache of 2 MB the one long
-- transaction spends its time moving pages between the cache and the log.
PRAGMA cache_size = -2000000;
BEGIN;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $rows),
r AS MATERIALIZED (  -- once per row: each use of a column sees the same value
  SELECT i, CAST(300 * pow(abs(random()) % 1000000 / 1000000.0, 3) AS INTEGER) AS model,
         abs(random()) % 100 AS kind, 18.0 + (abs(random()) % 21) * 0.5 AS ambient,
         abs(random()) % 100 AS form, abs(random()) % 9 AS cooling, abs(random()) % 40 AS cooler,
         50.0 + (abs(random()) % 400) * 0.125 AS cpu_load, 45.0 + (abs(random()) % 45) AS gpu_load,
         i > $rows * 4 / 10 AS recorded,  -- the newer results: a tool that sends a record
         abs(random()) % 100 AS how, abs(random()) % 1000 AS spread
  FROM n),
f AS (  -- the temperature compared: the plateau, or the load reading, to 0.1 °C
  SELECT r.*, CASE WHEN kind < 90 THEN round(cpu_load / 0.1) * 0.1 END AS cpu_figure,
         CASE WHEN kind >= 70 THEN round(gpu_load / 0.1) * 0.1 END AS gpu_figure
  FROM r),
p AS (  -- the power over the plateau, to 0.1 W, in 9 of 10 records
  SELECT f.*,
    CASE WHEN recorded AND cpu_figure IS NOT NULL AND how % 10 <> 9 THEN round(min(300.0,
      max(15.0, (cpu_figure - ambient) / (0.15 + cooler * 0.006 + spread * 0.00015
        + CASE cooling WHEN 7 THEN 0.25 WHEN 0 THEN 0.08 ELSE 0 END))) / 0.1) * 0.1 END
      AS cpu_power,
    CASE WHEN recorded AND gpu_figure IS NOT NULL AND how % 10 <> 8 THEN round(min(450.0,
      max(30.0, (gpu_figure - ambient) / (0.12 + spread * 0.00025))) / 0.1) * 0.1 END
      AS gpu_power
  FROM f)
INSERT INTO submissions (id, received_ms, digest, implausible, implausible_reasons, test_type,
  stress_method, cpu_model, cpu_cores, gpu_model, gpu_vram, os, device_type, laptop_model,
  cooling_type, cooling_model, ambient_temp, cpu_temp_idle, cpu_temp_load, gpu_temp_idle,
  gpu_temp_load, cpu_usage_max, gpu_usage_max, test_duration, cli_version, session_id,
  cpu_sensor, gpu_sensor, session_keyed, cpu_reading, cpu_figure, cpu_power, cpu_resistance,
  gpu_reading, gpu_figure, gpu_power, gpu_resistance)
SELECT printf('%022d', i), 1700000000000 + i * 1000, printf('%064d', i),
  CASE WHEN kind < 2 THEN 1 ELSE 0 END,
  CASE WHEN kind < 2 THEN 'CPU idle temperature above load temperature' ELSE '' END,
  CASE WHEN kind < 70 THEN 'cpu' WHEN kind < 90 THEN 'both' ELSE 'gpu' END, 'cli_tool',
  'Bench CPU ' || model, 8,
  'Bench GPU ' || (abs(random()) % 100), '8 GB', 'Debian GNU/Linux 12',
  CASE WHEN form < 15 THEN 'laptop' ELSE 'desktop' END,
  CASE WHEN form < 15 THEN 'Bench Laptop ' || (abs(random()) % 200) END,
  CASE WHEN form >= 15 THEN CASE cooling WHEN 0 THEN 'stock' WHEN 1 THEN 'air'
    WHEN 2 THEN 'air' WHEN 3 THEN 'air' WHEN 4 THEN 'aio' WHEN 5 THEN 'aio'
    WHEN 6 THEN 'custom_loop' WHEN 7 THEN 'passive' ELSE 'other' END END,
  CASE WHEN form >= 15 THEN 'Cooler ' || cooler END, ambient,
  ambient + 8 + (abs(random()) % 80) * 0.125,
  cpu_load, ambient + 6 + (abs(random()) % 40) * 0.5, gpu_load, 100.0, 99.0,
  CASE WHEN recorded THEN 600 ELSE 120 END, '1.2.6',
  CASE WHEN recorded THEN printf('cli-%016x', $rows + abs(random()) % ($rows / 5))
       ELSE printf('cli-%016x', abs(random()) % ($rows * 7 / 10)) END,
  CASE WHEN recorded THEN CASE WHEN how < 3 THEN 'board:acpitz' WHEN model % 2 = 0
    THEN 'hwmon:k10temp Tctl' ELSE 'hwmon:coretemp Package id 0' END END,
  CASE WHEN recorded THEN 'nvidia-smi:temperature.gpu' END, recorded,
  CASE WHEN cpu_figure IS NULL OR NOT recorded THEN 'single' WHEN how < 3 THEN 'board'
       WHEN how < 12 THEN 'unsteady' ELSE 'steady' END,
  cpu_figure, cpu_power, round((cpu_figure - ambient) / cpu_power / 0.01) * 0.01,
  CASE WHEN gpu_figure IS NULL OR NOT recorded THEN 'single' WHEN spread % 10 = 0 THEN 'unsteady'
       ELSE 'steady' END,
  gpu_figure, gpu_power, round((gpu_figure - ambient) / gpu_power / 0.01) * 0.01
FROM p;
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

# The pages measured: steady results with the power known of plausible desktop CPU tests of the
# largest cohort, in random order, each given a 600-point record (one point a second) whose last
# minute averages to the row's figure and power, as the service worked them out: the temperature
# rises to its plateau, the power holds a boost for the first seconds, the clock falls as the
# temperature rises, the fan speeds up. The noise of the last minute comes in pairs that cancel.
biggest=$(sqlite3 "$db" "SELECT name FROM cohort_values WHERE part = 'cpu' AND grouping = 'model'
  AND test_type = 'cpu' AND metric = 'load' GROUP BY name ORDER BY sum(n) DESC LIMIT 1")
cohort=$(sqlite3 "$db" "SELECT sum(n) FROM cohort_values WHERE part = 'cpu' AND grouping = 'model'
  AND name = '$biggest' AND test_type = 'cpu' AND metric = 'load'")
steady=$(sqlite3 "$db" "SELECT sum(n) FROM cohort_values WHERE part = 'cpu' AND grouping = 'model'
  AND name = '$biggest' AND test_type = 'cpu' AND reading = 'steady' AND metric = 'resistance'")
started=$(date +%s.%N)
sqlite3 "$db" <<SQL
CREATE TEMP TABLE ticks AS
  WITH RECURSIVE t(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM t WHERE k < 599) SELECT k FROM t;
CREATE TEMP TABLE shown AS
SELECT id, cpu_figure AS plateau, cpu_power AS watts, cpu_temp_idle AS idle, ambient_temp AS room,
       20 + abs(random()) % 40 AS tau, abs(random()) % 1000000 AS seed
FROM submissions
WHERE cpu_model = '$biggest' AND test_type = 'cpu' AND implausible = 0 AND device_type = 'desktop'
  AND cpu_reading = 'steady' AND cpu_power IS NOT NULL
ORDER BY random() LIMIT $shown;
BEGIN;
UPDATE submissions SET record = (
  SELECT '{"interval":1,"cpuTemp":[' || group_concat(temp, ',')
      || '],"gpuTemp":null,"cpuUsage":[' || group_concat(usage, ',')
      || '],"gpuUsage":null,"cpuPower":[' || group_concat(power, ',')
      || '],"gpuPower":null,"cpuClock":[' || group_concat(clock, ',')
      || '],"cpuThrottle":[' || group_concat(throttle, ',')
      || '],"gpuThrottle":null,"fan":[' || group_concat(fan, ',') || ']}'
  FROM (
    SELECT printf('%.1f', CASE WHEN k < 540 THEN curve + (abs(random()) % 7 - 3) * 0.1
                               ELSE plateau + pair % 4 * 0.1 * side END) AS temp,
           CASE WHEN k = 0 THEN '61.5' ELSE printf('%.1f', 100 - abs(random()) % 4 * 0.1) END
             AS usage,
           printf('%.1f', CASE WHEN k < 28 THEN watts * 1.25 + (abs(random()) % 11 - 5) * 0.1
                               WHEN k < 540 THEN watts + (abs(random()) % 11 - 5) * 0.1
                               ELSE watts + pair % 9 * 0.1 * side END) AS power,
           printf('%d', 4900 - CAST((curve - idle) * 6 AS INTEGER) + abs(random()) % 41 - 20)
             AS clock,
           printf('%d', CASE WHEN plateau > 95 AND k > 200 THEN (k - 200) / 40 ELSE 0 END)
             AS throttle,
           printf('%d', 700 + CAST((curve - room) * 20 AS INTEGER) + abs(random()) % 31 - 15)
             AS fan
    FROM (SELECT s.*, k, idle + (plateau - idle) * (1 - exp(-(k + 1.0) / tau)) AS curve,
                 (k - 540) / 2 * 7919 + seed AS pair, 1 - 2 * (k % 2) AS side
          FROM shown AS s, ticks WHERE s.id = submissions.id)
    ORDER BY k))
WHERE id IN (SELECT id FROM shown);
COMMIT;
.output $work/ids.txt
SELECT id FROM shown;
SQL
echo "gave $(wc -l <"$work/ids.txt") pages a record in $(echo "$(date +%s.%N) - $started" | bc) s"
one=$(head -n1 "$work/ids.txt")

start_peer_nginx "$work"
render_p50=() render_p99=() render_rps=() nginx_rps=() page_rps=() page_ratio=() page_p50=()
page_p99=() fresh_rps=() fresh_ratio=() board_p50=() board_p99=() failed=0
for round in $(seq "$rounds"); do
  start_server
  [ "$round" -gt 1 ] || page_bytes=$(curl -s "http://127.0.0.1:$server_port/results/$one" | wc -c)
  read -r r_rps r_p50 r_p99 r_err < <(IDS_FILE="$work/ids.txt" load -t1 -c1 \
    -d"${seconds}s" -s "$here/bench/server/get_pages.lua" "http://127.0.0.1:$server_port")
  read -r n_rps _ _ n_err < <(load -t2 -c32 -d"${seconds}s" \
    "http://127.0.0.1:$nginx_port/page.txt")
  read -r p_rps p_p50 p_p99 p_err < <(load -t2 -c32 -d"${seconds}s" \
    "http://127.0.0.1:$server_port/results/$one")
  read -r f_rps _ _ f_err < <(IDS_FILE="$work/ids.txt" load -t2 -c32 -d"${seconds}s" \
    -s "$here/bench/server/get_pages.lua" "http://127.0.0.1:$server_port")
  # A render may take seconds here: a longer run and a longer wait than wrk's 2 s before a timeout.
  read -r _ b_p50 b_p99 b_err < <(MODEL="$biggest" load -t1 -c1 -d30s \
    --timeout 60s -s "$here/bench/server/get_leaderboard.lua" "http://127.0.0.1:$server_port")
  stop_server
  failed=$((failed + r_err + n_err + p_err + f_err + b_err))
  render_p50+=("$r_p50") render_p99+=("$r_p99") render_rps+=("$r_rps") nginx_rps+=("$n_rps")
  page_rps+=("$p_rps") fresh_rps+=("$f_rps")
  page_ratio+=("$(echo "$p_rps / $n_rps" | bc -l)") page_p50+=("$p_p50") page_p99+=("$p_p99")
  fresh_ratio+=("$(echo "$f_rps / $n_rps" | bc -l)") board_p50+=("$b_p50") board_p99+=("$b_p99")
  if [ "$rounds" -gt 1 ]; then
    printf 'round %d: render p50 %s ms p99 %s ms; one page %s/s, distinct %s/s, nginx %s/s;' \
      "$round" "$r_p50" "$r_p99" "$p_rps" "$f_rps" "$n_rps"
    printf ' leaderboard p50 %s ms p99 %s ms\n' "$b_p50" "$b_p99"
  fi
done
if [ "$failed" -ne 0 ]; then
  echo "pages_bench: some requests failed" >&2
fi

echo "largest cohort: $biggest, $cohort plausible CPU tests, $steady of them steady with the" \
  "power known; page of $page_bytes bytes"
echo "render one result page (uncached, one connection):" \
  "p50 $(over_rounds %.2f "${render_p50[@]}") ms," \
  "p99 $(over_rounds %.2f "${render_p99[@]}") ms ($(over_rounds %.0f "${render_rps[@]}") pages/s)" \
  "  targets: p50 < 5 ms, p99 < 20 ms"
echo "one result page at 32 connections: $(over_rounds %.0f "${page_rps[@]}")/s, nginx 4 KB file:" \
  "$(over_rounds %.0f "${nginx_rps[@]}")/s," \
  "ratio $(over_rounds %.2f "${page_ratio[@]}")   target >= 0.5"
echo "  (p50 $(over_rounds %.2f "${page_p50[@]}") ms, p99 $(over_rounds %.2f "${page_p99[@]}") ms)"
echo "distinct uncached pages at 32 connections: $(over_rounds %.0f "${fresh_rps[@]}")/s," \
  "ratio $(over_rounds %.2f "${fresh_ratio[@]}")"
echo "render the leaderboard of $biggest (uncached, one connection):" \
  "p50 $(over_rounds %.2f "${board_p50[@]}") ms, p99 $(over_rounds %.2f "${board_p99[@]}") ms" \
  "(over a 30 s run)"
echo "store on disk: $(du -cb "$work/data"/calorimon.sqlite3* | tail -n1 | cut -f1) bytes" \
  "($(du -ch "$work/data"/calorimon.sqlite3* | tail -n1 | cut -f1))"
