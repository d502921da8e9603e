#!/usr/bin/env bash
# Loads calorimon-server and nginx side by side on loopback with wrk (32 connections) and prints,
# for three rounds and their spread: GET /api/results/{id} per second as a ratio to nginx serving
# a 4 KB file, GET p50/p99, and durable submissions per second with group commit against one
# commit per upload. Not a test: the figures depend on the machine and on its disk.
# Usage: bench/server_bench.sh [seconds per load, default 8]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-8}
rounds=3
connections=32
build="$here/build/server"
work="$here/build/server-bench"  # on the real disk, not a tmpfs: fsync must cost what it costs

# shellcheck source=bench/server/common.sh
. "$here/bench/server/common.sh"
for tool in wrk nginx curl; do
  command -v "$tool" >/dev/null || [ -x "/usr/sbin/$tool" ] || {
    echo "server_bench: $tool is missing (bash scripts/install-deps.sh test)" >&2; exit 1; }
done

rm -rf "$work" && mkdir -p "$work"
start_peer_nginx "$work"
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  stop_peer_nginx "$work"
}
trap cleanup EXIT

# Starts the server with a commit mode on a fresh data folder; sets server_port.
start_server() {
  server_port=$(free_port)
  rm -rf "$work/data"
  "$server" --listen "127.0.0.1:$server_port" --data "$work/data" --rate-limit 0 \
    --no-access-log --commit-mode "$1" 2>"$work/server.log" &
  server_pid=$!
  for _ in $(seq 100); do
    curl -sf "http://127.0.0.1:$server_port/healthz" >/dev/null && return 0
    sleep 0.05
  done
  echo "server_bench: the server did not start" >&2; cat "$work/server.log" >&2; exit 1
}
stop_server() { kill "$server_pid"; wait "$server_pid" || true; server_pid=""; }

# Runs wrk and prints "requests/s p50_ms p99_ms errors".
load() {
  wrk -t2 -c"$connections" -d"${seconds}s" --latency "$@" | awk '
    function ms(v) { if (v ~ /us$/) return v / 1000; if (v ~ /ms$/) return v + 0; return v * 1000 }
    /Requests\/sec/ { rps = $2 }
    /^ +50%/ { p50 = ms($2) } /^ +99%/ { p99 = ms($2) }
    /Non-2xx/ { errors += $NF } /Socket errors/ { errors += 1 }
    END { printf "%.0f %.2f %.2f %d\n", rps, p50, p99, errors + 0 }'
}

printf '%-6s %10s %10s %7s %9s %9s %10s %10s %7s\n' round nginx/s get/s ratio get_p50 get_p99 \
  group/s single/s gain
results=()
for round in $(seq "$rounds"); do
  start_server group
  id=$(curl -s -H 'Content-Type: application/json' --data-binary \
    '{"testType":"cpu","stressMethod":"cli_tool","cpuModel":"Bench","cpuCores":8,"cpuThreads":null,"gpuModel":null,"gpuVram":null,"os":"Debian","deviceType":"desktop","laptopModel":null,"coolingType":"air","coolingModel":null,"ambientTemp":22.0,"cpuTempIdle":40.0,"cpuTempLoad":80.0,"gpuTempIdle":null,"gpuTempLoad":null,"cpuUsageMax":100.0,"gpuUsageMax":null,"testDuration":60,"cliVersion":"1.2.6","sessionId":null}' \
    "http://127.0.0.1:$server_port/api/submissions" | sed 's/.*"id":"\([^"]*\)".*/\1/')
  read -r nginx_rps _ _ nginx_err < <(load "http://127.0.0.1:$nginx_port/page.txt")
  read -r get_rps get_p50 get_p99 get_err < <(load "http://127.0.0.1:$server_port/api/results/$id")
  read -r group_rps _ _ group_err < <(load -s "$here/bench/server/post_submission.lua" \
    "http://127.0.0.1:$server_port/api/submissions")
  stop_server
  start_server single
  read -r single_rps _ _ single_err < <(load -s "$here/bench/server/post_submission.lua" \
    "http://127.0.0.1:$server_port/api/submissions")
  stop_server
  if [ $((nginx_err + get_err + group_err + single_err)) -ne 0 ]; then
    echo "server_bench: round $round had failed requests" >&2
  fi
  ratio=$(awk -v a="$get_rps" -v b="$nginx_rps" 'BEGIN { printf "%.2f", a / b }')
  gain=$(awk -v a="$group_rps" -v b="$single_rps" 'BEGIN { printf "%.1f", a / (b > 0 ? b : 1) }')
  printf '%-6s %10s %10s %7s %9s %9s %10s %10s %7s\n' "$round" "$nginx_rps" "$get_rps" "$ratio" \
    "$get_p50" "$get_p99" "$group_rps" "$single_rps" "${gain}x"
  results+=("$ratio $get_p99 $gain $group_rps $single_rps")
done

printf '%s\n' "${results[@]}" | awk '
  { for (i = 1; i <= NF; i++) { v[i, NR] = $i } }
  function spread(i, name, unit,   lo, hi, k, a, n, j, t) {
    n = 0
    for (k = 1; k <= NR; k++) { a[++n] = v[i, k] }
    for (k = 1; k <= n; k++) for (j = k + 1; j <= n; j++) if (a[j] < a[k]) { t = a[k]; a[k] = a[j]; a[j] = t }
    printf "%-28s median %s%s (%s to %s)\n", name, a[int((n + 1) / 2)], unit, a[1], a[n]
  }
  END {
    spread(1, "GET ratio to nginx:", "")
    spread(2, "GET p99:", " ms")
    spread(3, "group / single commits:", "x")
    spread(4, "durable submissions/s group:", "")
    spread(5, "durable submissions/s single:", "")
    print "targets: GET ratio >= 0.8, GET p99 < 25 ms, group >= 3x single"
  }'
