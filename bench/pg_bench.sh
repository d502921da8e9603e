#!/usr/bin/env bash
# Durable submissions per second and GET /api/results/{id} per second (wrk, 32 connections in all,
# loopback) for: one instance over SQLite, one instance over PostgreSQL, and two instances over the
# same PostgreSQL database (the connections split between them), in one run on this machine.
# Not a test: the figures depend on the machine and its disk, so read them as ratios in one run.
# Usage: bench/pg_bench.sh [seconds per load, default 8]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-8}
connections=32
build="$here/build/server"
work="$here/build/pg-bench"  # on the real disk for both databases: fsync costs what it costs
cluster="$here/tests/server/pg/cluster.sh"

server=${CALORIMON_SERVER_BIN:-}  # a program already built, or build one here
if [ -z "$server" ]; then
  cmake -S "$here" -B "$build" -DCALORIMON_TESTS=OFF >/dev/null
  cmake --build "$build" -j"$(nproc)" --target calorimon-server >/dev/null
  server="$build/calorimon-server"
fi
for tool in wrk curl python3; do
  command -v "$tool" >/dev/null || { echo "pg_bench: $tool is missing" >&2; exit 1; }
done

rm -rf "$work" && mkdir -p "$work"
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
stop_instances() {
  local pid
  [ -f "$work/pids" ] || return 0
  while read -r pid; do kill "$pid" 2>/dev/null || true; done <"$work/pids"
  while read -r pid; do while kill -0 "$pid" 2>/dev/null; do sleep 0.05; done; done <"$work/pids"
  rm -f "$work/pids"
}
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
# failed requests. $1: "post" or a result id; the rest: ports.
load() {
  local what=$1; shift
  local each=$((connections / $#)) n=0 outs=()
  for port in "$@"; do
    n=$((n + 1))
    if [ "$what" = post ]; then
      BENCH_TAG="i$n-" wrk -t1 -c"$each" -d"${seconds}s" -s "$here/bench/server/post_submission.lua" \
        "http://127.0.0.1:$port/api/submissions" >"$work/wrk.$n" &
    else
      wrk -t1 -c"$each" -d"${seconds}s" "http://127.0.0.1:$port/api/results/$what" >"$work/wrk.$n" &
    fi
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

printf '%-26s %14s %10s %10s\n' setup submissions/s get/s failed
measure() {
  local name=$1; shift
  local id post_rps post_err get_rps get_err
  id=$(post_one "$1")
  read -r post_rps post_err < <(load post "$@")
  read -r get_rps get_err < <(load "$id" "$@")
  printf '%-26s %14s %10s %10s\n' "$name" "$post_rps" "$get_rps" $((post_err + get_err))
}

p=$(start_instance --data "$work/sqlite")
measure "SQLite, one instance" "$p"
stop_instances
p=$(start_instance --database "$url")
measure "PostgreSQL, one instance" "$p"
stop_instances
p1=$(start_instance --database "$url")
p2=$(start_instance --database "$url")
measure "PostgreSQL, two instances" "$p1" "$p2"
stop_instances
echo "GET answers come from each instance's memory after the first read of an id."
