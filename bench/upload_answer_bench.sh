#!/usr/bin/env bash
# Times the answer to an upload side by side: this tree's calorimon-server against another build
# of it (BASELINE_SERVER_BIN, say one of main), each on a fresh data folder, loaded in turns with
# wrk posting distinct result documents (bench/server/post_submission.lua). Prints each round's
# p50 and p99 of both and the p50 difference, then the median difference with its spread.
# Not a test: the figures depend on the machine and on its disk.
# Usage: BASELINE_SERVER_BIN=PATH bench/upload_answer_bench.sh [seconds per load, default 8]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-8}
rounds=3
connections=4
build="$here/build/server"
work="$here/build/upload-answer-bench"
baseline=${BASELINE_SERVER_BIN:?set BASELINE_SERVER_BIN to the calorimon-server to compare with}

# shellcheck source=bench/server/common.sh
. "$here/bench/server/common.sh"
command -v wrk >/dev/null || { echo "upload_answer_bench: wrk is missing" >&2; exit 1; }

rm -rf "$work" && mkdir -p "$work"
pid=""
cleanup() { [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; return 0; }
trap cleanup EXIT

# Loads the program on a fresh data folder; prints "p50_ms p99_ms errors".
measure() {
  local port
  port=$(free_port)
  rm -rf "$work/data"
  "$1" --listen "127.0.0.1:$port" --data "$work/data" --rate-limit 0 --no-access-log \
    2>"$work/server.log" &
  pid=$!
  for _ in $(seq 100); do
    curl -sf "http://127.0.0.1:$port/healthz" >/dev/null && break
    sleep 0.05
  done
  local rps p50 p99 errors
  read -r rps p50 p99 errors < <(load -t2 -c"$connections" -d"${seconds}s" \
    -s "$here/bench/server/post_submission.lua" "http://127.0.0.1:$port/api/submissions")
  kill "$pid"; wait "$pid" || true; pid=""
  echo "$p50 $p99 $errors"
}

printf '%-6s %12s %12s %12s %12s %10s\n' round base_p50 base_p99 this_p50 this_p99 p50_diff
diffs=()
for round in $(seq "$rounds"); do
  read -r b50 b99 berr < <(measure "$baseline")
  read -r t50 t99 terr < <(measure "$server")
  [ $((berr + terr)) -eq 0 ] || echo "upload_answer_bench: round $round had failed requests" >&2
  diff=$(awk -v a="$t50" -v b="$b50" 'BEGIN { printf "%.2f", a - b }')
  printf '%-6s %12s %12s %12s %12s %10s\n' "$round" "$b50" "$b99" "$t50" "$t99" "$diff"
  diffs+=("$diff")
done
echo "p50 difference (ms): $(over_rounds '%.2f' "${diffs[@]}")"
