#!/usr/bin/env bash
# Times result pages rendered from SQLite and from PostgreSQL side by side, over the stores the two
# page benchmarks leave behind (run bench/pages_bench.sh, and bench/pg_pages_bench.sh with
# CALORIMON_BENCH_KEEP=1, first): one service over each, keeping no answers, and in each round wrk
# at one connection for the given seconds on the SQLite service, then on the PostgreSQL one, each
# request another page of the largest cohort. Rounds alternate so that both see the same machine:
# prints per round each store's p50 and p99 and PostgreSQL's p50 as a ratio of SQLite's, then the
# median and range of each over the rounds. Not a test: the figures depend on the machine.
# Usage: bench/stores_pages_bench.sh [rounds, default 5] [seconds per store, default 5]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
rounds=${1:-5}
seconds=${2:-5}
build="$here/build/server"
work="$here/build/stores-pages-bench"
lite="$here/build/pages-bench"
pg="$here/build/pg-pages-bench"
cluster="$here/tests/server/pg/cluster.sh"

# shellcheck source=bench/server/common.sh
. "$here/bench/server/common.sh"
[ -f "$lite/data/calorimon.sqlite3" ] && [ -f "$lite/ids.txt" ] || {
  echo "stores_pages_bench: no SQLite store: run bench/pages_bench.sh first" >&2; exit 1; }
[ -f "$pg/filled" ] || {
  echo "stores_pages_bench: no PostgreSQL store: run CALORIMON_BENCH_KEEP=1" \
    "bench/pg_pages_bench.sh first" >&2; exit 1; }

rm -rf "$work" && mkdir -p "$work"
cleanup() {
  stop_instances
  bash "$cluster" halt "$pg/pg" || true
}
trap cleanup EXIT
url=$(bash "$cluster" start "$pg/pg" "$(free_port)")

# Starts a service keeping no answers over the store named by the arguments; prints its port.
start_service() {
  local port
  port=$(free_port)
  "$server" --listen "127.0.0.1:$port" --rate-limit 0 --cache-bytes 0 --no-access-log "$@" \
    >/dev/null 2>>"$work/server.log" &
  echo $! >>"$work/pids"
  for _ in $(seq 600); do
    curl -sf "http://127.0.0.1:$port/healthz" >/dev/null && { echo "$port"; return 0; }
    sleep 0.05
  done
  echo "stores_pages_bench: a service did not start" >&2; cat "$work/server.log" >&2; exit 1
}
lite_port=$(start_service --data "$lite/data")
pg_port=$(start_service --database "$url")

# Prints "p50_ms p99_ms errors" of result pages of the ids in $1 from the service on port $2.
pages() {
  IDS_FILE=$1 wrk -t1 -c1 -d"${seconds}s" --latency -s "$here/bench/server/get_pages.lua" \
    "http://127.0.0.1:$2" | awk '
    function ms(v) { if (v ~ /us$/) return v / 1000; if (v ~ /ms$/) return v + 0; return v * 1000 }
    /^ +50%/ { p50 = ms($2) } /^ +99%/ { p99 = ms($2) }
    /Non-2xx/ { errors += $NF } /Socket errors/ { errors += 1 }
    END { printf "%.2f %.2f %d\n", p50, p99, errors + 0 }'
}

lite_p50=() pg_p50=() ratio=()
for round in $(seq "$rounds"); do
  read -r l50 l99 lerr < <(pages "$lite/ids.txt" "$lite_port")
  read -r p50 p99 perr < <(pages "$pg/ids.txt" "$pg_port")
  [ "$lerr" = 0 ] && [ "$perr" = 0 ] || echo "stores_pages_bench: some requests failed" >&2
  r=$(echo "scale=2; $p50 / $l50" | bc)
  lite_p50+=("$l50") pg_p50+=("$p50") ratio+=("$r")
  printf 'round %d: SQLite p50 %s ms p99 %s ms; PostgreSQL p50 %s ms p99 %s ms; ratio %s; load %s\n' \
    "$round" "$l50" "$l99" "$p50" "$p99" "$r" "$(cut -d' ' -f1 /proc/loadavg)"
done
echo "result page p50, SQLite: $(over_rounds %.2f "${lite_p50[@]}") ms"
echo "result page p50, PostgreSQL: $(over_rounds %.2f "${pg_p50[@]}") ms   target < 5 ms"
echo "PostgreSQL / SQLite: $(over_rounds %.2f "${ratio[@]}")   target <= 2"
