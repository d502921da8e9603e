#!/usr/bin/env bash
# Posts distinct debug logs of 1 MiB (each document as large as the service takes) to a fresh
# calorimon-server, fetches each as its page and as its JSON, twice, over 8 connections, and
# prints the server's resident memory (VmRSS, and VmHWM its peak so far) at start, after posting,
# after the first and after the second fetch; three rounds, a fresh server and store each, and
# their spread. Debug-log answers this large are never kept in memory, so every fetch reads the
# store and makes its answer anew. No peer: nginx sends a file from the page cache without holding
# it, so its memory says nothing of a server that reads and rewrites each answer; the figures are
# weighed against the target alone. Not a test: the figures depend on the machine.
# Usage: bench/memory_bench.sh [logs, default 1000]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
logs=${1:-1000}
rounds=3
target_mib=200
build="$here/build/server"
work="$here/build/memory-bench"
export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}

# shellcheck source=bench/server/common.sh
. "$here/bench/server/common.sh"
for tool in curl python3; do
  command -v "$tool" >/dev/null || {
    echo "memory_bench: $tool is missing (bash scripts/install-deps.sh test)" >&2; exit 1; }
done

rm -rf "$work" && mkdir -p "$work"
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null; fi
  return 0
}
trap cleanup EXIT

# Starts the server on a fresh store; sets server_port and server_pid.
start_server() {
  server_port=$(free_port)
  rm -rf "$work/data"
  "$server" --listen "127.0.0.1:$server_port" --data "$work/data" --rate-limit 0 \
    --no-access-log 2>"$work/server.log" &
  server_pid=$!
  for _ in $(seq 100); do
    curl -sf "http://127.0.0.1:$server_port/healthz" >/dev/null && return 0
    sleep 0.05
  done
  echo "memory_bench: the server did not start" >&2; cat "$work/server.log" >&2; exit 1
}
stop_server() { kill "$server_pid"; wait "$server_pid" || true; server_pid=""; }

# Prints the server's VmRSS and VmHWM in MiB, one decimal: "rss hwm".
memory() {
  awk '/^VmRSS:/ { rss = $2 } /^VmHWM:/ { hwm = $2 }
    END { printf "%.1f %.1f\n", rss / 1024, hwm / 1024 }' "/proc/$server_pid/status"
}

client="$here/bench/server/debug_logs.py"
printf '%-6s %15s %15s %15s %15s\n' round start posted fetched fetched-again
echo "       (each: VmRSS / VmHWM in MiB)"
results=()
for round in $(seq "$rounds"); do
  start_server
  read -r start_rss start_hwm < <(memory)
  python3 "$client" "$server_port" post "$logs" "$work/ids.txt" >"$work/post.txt" || {
    echo "memory_bench: round $round: some uploads failed" >&2; }
  read -r post_rss post_hwm < <(memory)
  python3 "$client" "$server_port" fetch "$work/ids.txt" >"$work/fetch1.txt" || {
    echo "memory_bench: round $round: some fetches failed" >&2; }
  read -r fetch_rss fetch_hwm < <(memory)
  python3 "$client" "$server_port" fetch "$work/ids.txt" >"$work/fetch2.txt" || {
    echo "memory_bench: round $round: some fetches failed" >&2; }
  read -r again_rss again_hwm < <(memory)
  stop_server
  printf '%-6s %15s %15s %15s %15s\n' "$round" "$start_rss / $start_hwm" "$post_rss / $post_hwm" \
    "$fetch_rss / $fetch_hwm" "$again_rss / $again_hwm"
  sed 's/^/         /' "$work/post.txt" "$work/fetch1.txt" "$work/fetch2.txt"
  results+=("$start_rss $post_rss $fetch_rss $again_rss $again_hwm")
done

printf '%s\n' "${results[@]}" | awk -v target="$target_mib" '
  { for (i = 1; i <= NF; i++) { v[i, NR] = $i } }
  function spread(i, name,   k, a, n, j, t) {
    n = 0
    for (k = 1; k <= NR; k++) { a[++n] = v[i, k] }
    for (k = 1; k <= n; k++) for (j = k + 1; j <= n; j++) if (a[j] < a[k]) { t = a[k]; a[k] = a[j]; a[j] = t }
    printf "%-32s median %s MiB (%s to %s)\n", name, a[int((n + 1) / 2)], a[1], a[n]
    return a[n]
  }
  END {
    spread(1, "VmRSS at start:")
    spread(2, "VmRSS after posting:")
    spread(3, "VmRSS after fetching:")
    spread(4, "VmRSS after fetching again:")
    peak = spread(5, "VmHWM (peak) at the end:")
    printf "target: VmRSS < %d MiB; highest peak seen %s MiB: %s\n", target, peak,
      peak < target ? "within" : "over"
  }'
