#!/usr/bin/env bash
# Fills a store with generated results (bench/server/fill.sh), gives 1,000 steady results a
# 600-point record, and measures side by side with nginx serving the very bytes the service sends:
#   gzip     one kept result page with Accept-Encoding: gzip, against nginx's gzip_static
#   plain    the same page without gzip, against nginx sending the file
#   hot      the 1,000 pages in turn (all kept) with gzip, p99 and 503s, against nginx's 1,000 files
#   fresh    result pages made anew (a second instance that keeps nothing), p50 at one connection
#   health   /healthz p99 at one connection while 8 connections ask /metrics and 8 ask pages made
#            anew
# wrk -t2 -c32 for the first three; the service and nginx take turns within each round, and each
# figure is the median of the rounds with the lowest and highest. The load average is printed as
# each round ends: the machine may be shared. Not a test: the figures depend on the machine.
# Usage: bench/kept_pages_bench.sh [results, default 100000] [seconds per load, default 5]
#        [rounds, default 3]
# With CALORIMON_BENCH_KEEP=1 a store filled by an earlier run is measured again (with the server
# CALORIMON_SERVER_BIN names, say another build) instead of filling a new one.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
rows=${1:-100000}
seconds=${2:-5}
rounds=${3:-3}
shown=1000
build="$here/build/server"
work="$here/build/kept-pages-bench"
export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}

# shellcheck source=bench/server/common.sh
. "$here/bench/server/common.sh"
# shellcheck source=bench/server/fill.sh
. "$here/bench/server/fill.sh"
for tool in wrk nginx curl sqlite3; do
  command -v "$tool" >/dev/null || [ -x "/usr/sbin/$tool" ] || {
    echo "kept_pages_bench: $tool is missing (bash scripts/install-deps.sh test)" >&2; exit 1; }
done

keep=${CALORIMON_BENCH_KEEP:-0}
if [ "$keep" != 1 ] || [ ! -f "$work/ids.txt" ]; then
  keep=0
  rm -rf "$work" && mkdir -p "$work/data" "$work/www/results"
fi
rm -f "$work/pids" "$work/server.log"
load_pids=()
cleanup() {
  local pid
  for pid in "${load_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  stop_instances
  stop_peer_nginx "$work"
  return 0
}
trap cleanup EXIT

# Starts an instance with the options given after the port's name ($1); sets that variable.
start_instance() {
  local name=$1 port
  shift
  port=$(free_port)
  "$server" --listen "127.0.0.1:$port" --data "$work/data" --rate-limit 0 --no-access-log "$@" \
    2>>"$work/server.log" &
  echo $! >>"$work/pids"
  for _ in $(seq 600); do
    if curl -sf "http://127.0.0.1:$port/healthz" >/dev/null; then
      printf -v "$name" '%s' "$port"
      return 0
    fi
    sleep 0.05
  done
  echo "kept_pages_bench: the server did not start" >&2; cat "$work/server.log" >&2; exit 1
}

db="$work/data/calorimon.sqlite3"
if [ "$keep" = 0 ]; then
  start_instance kept_port
  stop_instances
  started=$(date +%s.%N)
  fill_results "$db" "$rows" >/dev/null
  add_records "$db" "test_type = 'cpu' AND implausible = 0 AND cpu_reading = 'steady'" "$shown" \
    "$work/ids.txt"
  echo "filled $rows results, $(wc -l <"$work/ids.txt") with a record," \
    "in $(echo "$(date +%s.%N) - $started" | bc) s"
fi
rows=$(sqlite3 "$db" "SELECT count(*) FROM submissions")
one=$(head -n1 "$work/ids.txt")

# The peer: nginx with the bytes the service sends, plain and gzip-compressed beside them.
start_instance kept_port
while read -r id; do
  curl -sf "http://127.0.0.1:$kept_port/results/$id" -o "$work/www/results/$id"
  curl -sf -H 'Accept-Encoding: gzip' "http://127.0.0.1:$kept_port/results/$id" \
    -o "$work/www/results/$id.gz"
done <"$work/ids.txt"
stop_instances
page_bytes=$(wc -c <"$work/www/results/$one")
packed_bytes=$(wc -c <"$work/www/results/$one.gz")
start_peer_nginx "$work" "default_type text/html; gzip_static on; gzip_vary on;"

gzip_h='Accept-Encoding: gzip'
declare -A figures
note() { figures[$1]+="$2 "; }
ratio() { echo "$1 / $2" | bc -l; }
for round in $(seq "$rounds"); do
  start_instance kept_port
  start_instance fresh_port --cache-bytes 0
  while read -r id; do  # every page made and kept once, just before they are asked for
    curl -sf -H "$gzip_h" "http://127.0.0.1:$kept_port/results/$id" -o /dev/null
  done <"$work/ids.txt"
  read -r s_rps _ s_p99 h_err < <(IDS_FILE="$work/ids.txt" load -t2 -c32 -d"${seconds}s" \
    -H "$gzip_h" -s "$here/bench/server/get_pages.lua" "http://127.0.0.1:$kept_port")
  read -r n_rps _ n_p99 _ < <(IDS_FILE="$work/ids.txt" load -t2 -c32 -d"${seconds}s" \
    -H "$gzip_h" -s "$here/bench/server/get_pages.lua" "http://127.0.0.1:$nginx_port")
  note hot_p99 "$s_p99"; note hot_nginx_p99 "$n_p99"; note hot_p99_ratio "$(ratio "$s_p99" "$n_p99")"
  hot_s_p99=$s_p99 hot_n_p99=$n_p99
  note hot_errors "$h_err"
  read -r s_rps _ s_p99 s_err < <(load -t2 -c32 -d"${seconds}s" -H "$gzip_h" \
    "http://127.0.0.1:$kept_port/results/$one")
  read -r n_rps _ n_p99 _ < <(load -t2 -c32 -d"${seconds}s" -H "$gzip_h" \
    "http://127.0.0.1:$nginx_port/results/$one")
  note gzip_rps "$s_rps"; note gzip_nginx "$n_rps"; note gzip_ratio "$(ratio "$s_rps" "$n_rps")"
  gzip_rps=$s_rps gzip_nginx=$n_rps
  read -r s_rps _ _ p_err < <(load -t2 -c32 -d"${seconds}s" "http://127.0.0.1:$kept_port/results/$one")
  read -r n_rps _ _ _ < <(load -t2 -c32 -d"${seconds}s" "http://127.0.0.1:$nginx_port/results/$one")
  note plain_rps "$s_rps"; note plain_nginx "$n_rps"
  note plain_ratio "$(ratio "$s_rps" "$n_rps")"
  read -r _ f_p50 f_p99 f_err < <(IDS_FILE="$work/ids.txt" load -t1 -c1 -d"${seconds}s" \
    -s "$here/bench/server/get_pages.lua" "http://127.0.0.1:$fresh_port")
  note fresh_p50 "$f_p50"; note fresh_p99 "$f_p99"
  wrk -t1 -c8 -d"$((seconds + 2))s" "http://127.0.0.1:$fresh_port/metrics" >/dev/null &
  load_pids=($!)
  IDS_FILE="$work/ids.txt" wrk -t1 -c8 -d"$((seconds + 2))s" -s "$here/bench/server/get_pages.lua" \
    "http://127.0.0.1:$fresh_port" >/dev/null &
  load_pids+=($!)
  sleep 1
  read -r _ _ health_p99 _ < <(PACE_MS=1 load -t1 -c1 -d"${seconds}s" --timeout 10s \
    -s "$here/bench/server/paced.lua" "http://127.0.0.1:$fresh_port/healthz")
  wait "${load_pids[@]}" || true
  load_pids=()
  note health_p99 "$health_p99"
  stop_instances
  loadavg=$(cut -d' ' -f1-3 /proc/loadavg)
  note loadavg "$(cut -d' ' -f1 /proc/loadavg)"
  echo "round $round: gzip ${gzip_rps##* }/s ${gzip_nginx##* }/s, plain $s_rps/s $n_rps/s," \
    "hot p99 $hot_s_p99 ms $hot_n_p99 ms, fresh p50 $f_p50 ms, health p99 $health_p99 ms;" \
    "errors gzip $s_err plain $p_err hot $h_err fresh $f_err; load average $loadavg"
done

spread() { read -r -a values <<<"${figures[$2]}"; over_rounds "$1" "${values[@]}"; }
echo "result page of $page_bytes bytes ($packed_bytes gzip-compressed); $rows results; $shown pages"
printf '%-34s %s\n' "measure" "figure (median, lowest-highest over $rounds rounds)"
printf '%-34s %s/s, nginx gzip_static %s/s, ratio %s  target >= 1.0\n' "kept page, gzip:" \
  "$(spread %.0f gzip_rps)" "$(spread %.0f gzip_nginx)" "$(spread %.2f gzip_ratio)"
printf '%-34s %s/s, nginx %s/s, ratio %s  target >= 1.0\n' "kept page, plain:" \
  "$(spread %.0f plain_rps)" "$(spread %.0f plain_nginx)" "$(spread %.2f plain_ratio)"
printf '%-34s p99 %s ms, nginx %s ms, ratio %s  target <= 2; 503 and errors: %s\n' \
  "1,000 kept pages, gzip:" "$(spread %.2f hot_p99)" "$(spread %.2f hot_nginx_p99)" \
  "$(spread %.2f hot_p99_ratio)" "${figures[hot_errors]}"
printf '%-34s p50 %s ms, p99 %s ms  target p50 < 1.5 ms\n' "page made anew, one connection:" \
  "$(spread %.2f fresh_p50)" "$(spread %.2f fresh_p99)"
printf '%-34s p99 %s ms  target < 20 ms\n' "/healthz beside /metrics and pages:" \
  "$(spread %.2f health_p99)"
printf '%-34s %s\n' "load average (1 min) at round ends:" "${figures[loadavg]}"
