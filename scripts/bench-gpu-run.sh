#!/usr/bin/env bash
# Times the GPU side of a real `calorimon --test gpu --duration D` run (default D = 3) from its
# output lines, each stamped when it arrives:
#  - set-up: from the "Running GPU stress test" heading to the start line with the adapter name
#    (the WebGPU instance, adapter, device, shader, pipeline and buffers);
#  - stop: from the end of the duration to the "Reading Load" heading, less the run flow's
#    500 ms pause. This bounds the time from clearing `running` to the GPU thread joined; it also
#    holds the last sampling tick's overrun past the duration (a few milliseconds).
# The run ends with the real 30-second closing countdown. Prints the figures.
# Usage: scripts/bench-gpu-run.sh [path/to/calorimon] [duration]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bin=${1:-}
duration=${2:-3}
if [ -z "$bin" ]; then
  build="$here/build/bench"
  cmake -S "$here" -B "$build" -DCALORIMON_TESTS=OFF >/dev/null
  cmake --build "$build" -j"$(nproc)" --target calorimon >&2
  bin="$build/calorimon"
fi
runtime_dir=$(mktemp -d)
trap 'rm -rf "$runtime_dir"' EXIT

XDG_RUNTIME_DIR="$runtime_dir" NO_COLOR=1 python3 - "$bin" "$duration" <<'PY'
import subprocess, sys, time

binary, duration = sys.argv[1], float(sys.argv[2])
args = [binary, "--test", "gpu", "--duration", sys.argv[2], "--no-submit", "--cooling-type",
        "air", "--cooling-model", "bench", "--ambient-temp", "22"]
stamps = {}
with subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                      stderr=subprocess.STDOUT) as run:
    for raw in run.stdout:
        now = time.monotonic()
        line = raw.decode("utf-8", "replace")
        for key, needle in (("heading", "Running GPU stress test"),
                            ("started", "Starting GPU stress"),
                            ("fallback", "WebGPU not available"),
                            ("load", "Reading Load")):
            if needle in line and key not in stamps:
                stamps[key] = now
                if key in ("started", "fallback"):
                    print(line.strip())
if "started" not in stamps or "load" not in stamps:
    sys.exit("the run did not start the GPU load: " + ", ".join(sorted(stamps)))
set_up = stamps["started"] - stamps["heading"]
stop = stamps["load"] - stamps["heading"] - duration - 0.5
print(f"set-up (heading to start line): {set_up * 1000:.0f} ms")
print(f"stop (end of duration to joined, upper bound): {stop * 1000:.0f} ms")
PY
