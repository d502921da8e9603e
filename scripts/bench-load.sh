#!/usr/bin/env bash
# Measures the stress engine on this machine:
#  - the busy fraction of all CPUs (from /proc/stat, over 4 seconds in the middle of the load) of
#    `stress-ng --cpu N` and of `calorimon --test cpu`, and their ratio (must be at least 0.99);
#  - the peak resident size of a `--test cpu` run (at most N x 8 MiB + 48 MiB) and of a
#    `--test both` run with the CPU fallback in place of the GPU (at most N x 8 MiB + 112 MiB).
# N is the number of CPUs the process may use. Prints the figures; exits 1 when a limit is missed.
# Usage: scripts/bench-load.sh [path/to/calorimon]   (builds build/bench when no binary is given)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

if [ $# -ge 1 ]; then
  bin=$1
else
  build="$here/build/bench"
  cmake -S "$here" -B "$build" -DCALORIMON_TESTS=OFF >/dev/null
  cmake --build "$build" -j"$(nproc)" --target calorimon >&2
  bin="$build/calorimon"
fi
command -v stress-ng >/dev/null || { echo "stress-ng is not installed" >&2; exit 2; }

n=$(nproc)
window=4      # seconds measured
settle=3      # seconds of load before the window opens
duration=12   # seconds of each load run
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Prints "busy total" in clock ticks summed over all CPUs.
cpu_ticks() {
  awk '/^cpu /{busy=$2+$3+$4+$7+$8; print busy, busy+$5+$6+$9; exit}' /proc/stat
}

# Prints the busy fraction of all CPUs over the next $window seconds.
busy_fraction() {
  local b0 t0 b1 t1
  read -r b0 t0 < <(cpu_ticks)
  sleep "$window"
  read -r b1 t1 < <(cpu_ticks)
  awk -v b="$((b1 - b0))" -v t="$((t1 - t0))" 'BEGIN { printf "%.4f", (t > 0 ? b / t : 0) }'
}

# Waits until the file holds the text (at most 60 s).
wait_for_text() {
  local file=$1 text=$2 i
  for i in $(seq 600); do
    grep -qF -- "$text" "$file" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "timed out waiting for \"$text\" in $file" >&2
  return 1
}

# Starts calorimon with the test type, non-interactively and without submitting; sets $run_pid.
start_calorimon() {
  local type=$1 log=$2
  shift 2
  env "$@" "$bin" --test "$type" --duration "$duration" --no-submit --lang en \
    --cooling-type air --cooling-model bench --ambient-temp 21 </dev/null >"$log" 2>&1 &
  run_pid=$!
}

# Follows a run until its load threads are gone, then ends it (it would otherwise sit in its
# closing countdown) and prints its peak resident size in KiB.
peak_rss_kib() {
  local pid=$1 peak=0 most=0 threads hwm
  while [ -d "/proc/$pid" ]; do
    threads=$(awk '/^Threads:/{print $2}' "/proc/$pid/status" 2>/dev/null || true)
    hwm=$(awk '/^VmHWM:/{print $2}' "/proc/$pid/status" 2>/dev/null || true)
    [ "${hwm:-0}" -gt "$peak" ] && peak=$hwm
    [ "${threads:-0}" -gt "$most" ] && most=$threads
    # The N workers (and the GPU-side thread) have been joined.
    if [ "$most" -gt "$n" ] && [ -n "$threads" ] && [ "$threads" -le $((most - n)) ]; then
      kill "$pid" 2>/dev/null || true
      break
    fi
    sleep 0.1
  done
  wait "$pid" 2>/dev/null || true
  echo "$peak"
}

status=0
verdict() { # name, ok (0/1)
  if [ "$2" = 1 ]; then echo "  $1: ok"; else echo "  $1: MISSED"; status=1; fi
}

echo "CPUs available (N): $n"

stress-ng --cpu "$n" --timeout "${duration}s" --quiet &
sng_pid=$!
sleep "$settle"
sng=$(busy_fraction)
wait "$sng_pid" || true
echo "stress-ng --cpu $n busy fraction over ${window}s: $sng"

start_calorimon cpu "$work/cpu.log"
cpu_pid=$run_pid
wait_for_text "$work/cpu.log" "CPU stress threads"
sleep "$settle"
ours=$(busy_fraction)
cpu_peak=$(peak_rss_kib "$cpu_pid")
echo "calorimon --test cpu busy fraction over ${window}s: $ours"
ratio=$(awk -v a="$ours" -v b="$sng" 'BEGIN { printf "%.4f", (b > 0 ? a / b : 0) }')
echo "load ratio ours/stress-ng: $ratio (at least 0.99)"
verdict "load ratio" "$(awk -v r="$ratio" 'BEGIN { print (r >= 0.99) ? 1 : 0 }')"

cpu_limit=$((n * 8 * 1024 + 48 * 1024))
echo "peak RSS --test cpu: $cpu_peak KiB ($((cpu_peak / 1024)) MiB; limit $((cpu_limit / 1024)) MiB)"
verdict "memory of a cpu run" "$([ "$cpu_peak" -le "$cpu_limit" ] && echo 1 || echo 0)"

# No Vulkan driver can be found, so the GPU side is the CPU fallback.
start_calorimon both "$work/both.log" VK_ICD_FILENAMES=/nonexistent.json \
  VK_DRIVER_FILES=/nonexistent.json
both_pid=$run_pid
both_peak=$(peak_rss_kib "$both_pid")
fallback_limit=$((n * 8 * 1024 + 112 * 1024))
if grep -qF "using CPU-based FP stress" "$work/both.log"; then
  echo "peak RSS --test both with the fallback: $both_peak KiB ($((both_peak / 1024)) MiB;" \
    "limit $((fallback_limit / 1024)) MiB)"
  verdict "memory of a fallback run" "$([ "$both_peak" -le "$fallback_limit" ] && echo 1 || echo 0)"
else
  echo "the --test both run did not use the fallback; its output:" >&2
  cat "$work/both.log" >&2
  status=1
fi
exit "$status"
