#!/usr/bin/env bash
# Fills a store with 1,000,000 generated results (bench/server/fill.sh: a few models hold most
# results, as in real life) and prints: the time to render one result page with every comparison
# block and the chart of its record (p50, p99 over pages of the largest cohort, none answered from
# memory), result pages per second under wrk at 32 connections as a ratio to nginx serving a 4 KB
# file, the time to render the leaderboard /cpus/{model} of the largest model (p50, p99, one
# connection, each request under another spelling of the path so none is answered from memory),
# and the store's size on disk. With several rounds the service is started afresh for each, and
# every figure is given as the median with the lowest and highest of the rounds.
# The pages measured are steady results to which this script gives a 600-point record; the other
# rows keep none, so that the store stays of a sane size.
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
# shellcheck source=bench/server/fill.sh
. "$here/bench/server/fill.sh"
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

# The server creates the schema; the rows then go in through SQL (bench/server/fill.sh).
start_server
stop_server
db="$work/data/calorimon.sqlite3"
started=$(date +%s.%N)
fill_results "$db" "$rows"
echo "filled $rows results in $(echo "$(date +%s.%N) - $started" | bc) s"

# The pages measured: steady results with the power known of plausible desktop CPU tests of the
# largest cohort, in random order, each given a 600-point record (add_records).
biggest=$(sqlite3 "$db" "SELECT name FROM cohort_values WHERE part = 'cpu' AND grouping = 'model'
  AND test_type = 'cpu' AND metric = 'load' GROUP BY name ORDER BY sum(n) DESC LIMIT 1")
cohort=$(sqlite3 "$db" "SELECT sum(n) FROM cohort_values WHERE part = 'cpu' AND grouping = 'model'
  AND name = '$biggest' AND test_type = 'cpu' AND metric = 'load'")
steady=$(sqlite3 "$db" "SELECT sum(n) FROM cohort_values WHERE part = 'cpu' AND grouping = 'model'
  AND name = '$biggest' AND test_type = 'cpu' AND reading = 'steady' AND metric = 'resistance'")
started=$(date +%s.%N)
add_records "$db" "cpu_model = '$biggest' AND test_type = 'cpu' AND implausible = 0
  AND device_type = 'desktop' AND cpu_reading = 'steady'" "$shown" "$work/ids.txt"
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
