#!/usr/bin/env bash
# In one run on this machine, for one instance over SQLite, one instance over PostgreSQL and two
# instances over the same PostgreSQL database, side by side: durable submissions per second,
# GET /api/results/{id} per second, result pages per second for one page asked again and again
# (answered from the instance's page memory after the first render), and result pages per second
# round-robin over up to 20,000 stored ids (more than the page memory holds, so nearly every page
# is rendered). wrk with 2 threads and 32 connections in all, on loopback; with two instances one
# wrk process per instance with half of each (no proxy in between to share the two cores with).
# Several rounds; the summary gives the median and the spread of each figure.
# Not a test: the figures depend on the machine and its disk, so read them as ratios in one run.
# Usage: bench/pg_bench.sh [seconds per load, default 8] [rounds, default 3]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-8}
rounds=${2:-3}
connections=32
build="$here/build/server"
work="$here/build/pg-bench"  # on the real disk for both databases: fsync costs what it costs
cluster="$here/tests/server/pg/cluster.sh"

# shellcheck source=bench/server/common.sh
. "$here/bench/server/common.sh"
for tool in wrk curl python3 sqlite3 psql; do
  command -v "$tool" >/dev/null || { echo "pg_bench: $tool is missing" >&2; exit 1; }
done

rm -rf "$work" && mkdir -p "$work"
cleanup() {
  stop_instances
  bash "$cluster" stop "$work/pg" || true
}
trap cleanup EXIT
url=$(bash "$cluster" start "$work/pg" "$(free_port)")

# Starts an instance with the extra arguments; prints its port.
start_instance() {
  local port
  port=$(free_port)
  "$server" --listen "127.0.0.1:$port" --rate-limit 0 --no-access-log "$@" \
    >/dev/null 2>>"$work/server.log" &
  echo $! >>"$work/pids"
  for _ in $(seq 200); do
    curl -sf "http://127.0.0.1:$port/healthz" >/dev/null && { echo "$port"; return 0; }
    sleep 0.05
  done
  echo "pg_bench: an instance did not start" >&2; cat "$work/server.log" >&2; exit 1
}

# Runs wrk with the connections split over the ports; prints the summed requests/s and the
# failed requests. $1: "post", "pages" (the ids of $work/ids.txt in turn) or a path; the rest: ports.
load() {
  local what=$1; shift
  local each=$((connections / $#)) threads=$((2 / $#)) n=0 outs=()
  for port in "$@"; do
    n=$((n + 1))
    case "$what" in
      post) BENCH_TAG="i$n-" wrk -t"$threads" -c"$each" -d"${seconds}s" \
          -s "$here/bench/server/post_submission.lua" "http://127.0.0.1:$port/api/submissions" ;;
      pages) IDS_FILE="$work/ids.txt" wrk -t"$threads" -c"$each" -d"${seconds}s" \
          -s "$here/bench/server/get_pages.lua" "http://127.0.0.1:$port" ;;
      *) wrk -t"$threads" -c"$each" -d"${seconds}s" "http://127.0.0.1:$port$what" ;;
    esac >"$work/wrk.$n" &
    outs+=("$work/wrk.$n")
  done
  wait
  cat "${outs[@]}" | awk '/Requests\/sec/ { rps += $2 } /Non-2xx/ { errors += $NF }
    /Socket errors/ { errors += 1 } END { printf "%.0f %d\n", rps, errors + 0 }'
}

post_one() {
  curl -s -H 'Content-Type: application/json' --data-binary \
    '{"testType":"cpu","stressMethod":"cli_tool","cpuModel":"Bench","cpuCores":8,"cpuThreads":null,"gpuModel":null,"gpuVram":null,"os":"Debian","deviceType":"desktop","laptopModel":null,"coolingType":"air","coolingModel":null,"ambientTemp":22.0,"cpuTempIdle":40.0,"cpuTempLoad":80.0,"gpuTempIdle":null,"gpuTempLoad":null,"cpuUsageMax":100.0,"gpuUsageMax":null,"testDuration":60,"cliVersion":"1.2.6","sessionId":null}' \
    "http://127.0.0.1:$1/api/submissions" | sed 's/.*"id":"\([^"]*\)".*/\1/'
}

# Writes up to 20,000 stored ids in random order to $work/ids.txt. $1: sqlite or postgresql.
list_ids() {
  local query="SELECT id FROM submissions ORDER BY random() LIMIT 20000"
  if [ "$1" = sqlite ]; then sqlite3 "$work/sqlite/calorimon.sqlite3" "$query"
  else psql "$url" -qAt -c "$query"; fi >"$work/ids.txt"
}

# Measures one setup and appends "name|post|api|page|pages|failed" to $work/rows.
measure() {
  local name=$1 kind=$2; shift 2
  local id post_rps post_err api_rps api_err page_rps page_err pages_rps pages_err
  id=$(post_one "$1")
  read -r post_rps post_err < <(load post "$@")
  list_ids "$kind"
  read -r api_rps api_err < <(load "/api/results/$id" "$@")
  read -r page_rps page_err < <(load "/results/$id" "$@")
  read -r pages_rps pages_err < <(load pages "$@")
  local failed=$((post_err + api_err + page_err + pages_err))
  printf '%-26s %13s %9s %9s %11s %7s  (%s ids)\n' "$name" "$post_rps" "$api_rps" "$page_rps" \
    "$pages_rps" "$failed" "$(wc -l <"$work/ids.txt")"
  echo "$name|$post_rps|$api_rps|$page_rps|$pages_rps|$failed" >>"$work/rows"
}

printf '%-26s %13s %9s %9s %11s %7s\n' setup submissions/s api_get/s page/s pages_rr/s failed
for round in $(seq "$rounds"); do
  echo "round $round"
  p=$(start_instance --data "$work/sqlite")
  measure "SQLite, one instance" sqlite "$p"
  stop_instances
  p=$(start_instance --database "$url")
  measure "PostgreSQL, one instance" postgresql "$p"
  stop_instances
  p1=$(start_instance --database "$url")
  p2=$(start_instance --database "$url")
  measure "PostgreSQL, two instances" postgresql "$p1" "$p2"
  stop_instances
done

echo "median (lowest to highest) over $rounds rounds of ${seconds} s loads:"
awk -F'|' '
  { name[NR] = $1; for (c = 2; c <= 6; c++) v[$1, c, ++count[$1, c]] = $c; if (!($1 in seen)) { seen[$1] = 1; order[++names] = $1 } }
  function cell(s, c,   n, a, k, j, t) {
    n = count[s, c]
    for (k = 1; k <= n; k++) a[k] = v[s, c, k]
    for (k = 1; k <= n; k++) for (j = k + 1; j <= n; j++) if (a[j] + 0 < a[k] + 0) { t = a[k]; a[k] = a[j]; a[j] = t }
    return sprintf("%s (%s-%s)", a[int((n + 1) / 2)], a[1], a[n])
  }
  END {
    printf "%-26s %-20s %-20s %-20s %-20s %s\n", "setup", "submissions/s", "api_get/s", "page/s", "pages_rr/s", "failed"
    for (i = 1; i <= names; i++) { s = order[i]
      printf "%-26s %-20s %-20s %-20s %-20s %s\n", s, cell(s, 2), cell(s, 3), cell(s, 4), cell(s, 5), cell(s, 6) }
  }' "$work/rows"
echo "page/s: one result page asked again and again (rendered once, then from memory for 10 s);"
echo "pages_rr/s: the stored ids in turn, more than the 4,096 pages an instance keeps."
