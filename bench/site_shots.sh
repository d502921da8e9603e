#!/usr/bin/env bash
# Saves screenshots of every kind of the site's pages, in English and in Arabic (?lang=ar, right to
# left), at 360 and 1280 px wide, for a developer to look at: starts a calorimon-server on loopback
# over a temporary SQLite store, posts generated results (one machine's recorded CPU runs with
# three coolers, desktop GPU runs and a laptop's runs of both parts) and a debug log, then has
# tests/browser/measure.mjs (puppeteer-core, pinned there, in Debian's Chromium) load each page and
# save a full-page PNG as DIR/NAME-WIDTH.png. Prints measure.mjs's line per page and width (the
# page's scroll width against the window's, the boxes that scroll sideways, console errors).
# Not a test: nothing here fails on what the pictures show.
# Usage: bench/site_shots.sh DIR
# Set CALORIMON_SERVER_BIN to use a server already built; CHROME_PATH to another Chromium.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
[ $# -eq 1 ] || { echo "usage: bench/site_shots.sh DIR" >&2; exit 2; }
shots=$1
build="$here/build/server"
work="$here/build/site-shots"
chromium=${CHROME_PATH:-/usr/bin/chromium}
[ -d "$here/tests/browser/node_modules/puppeteer-core" ] || {
  echo "site_shots: puppeteer-core is not installed in tests/browser" \
    "(bash scripts/install-deps.sh test)" >&2; exit 1; }
for tool in curl python3 node "$chromium"; do
  command -v "$tool" >/dev/null || {
    echo "site_shots: $tool is missing (bash scripts/install-deps.sh test)" >&2; exit 1; }
done
# shellcheck source=bench/server/common.sh
. "$here/bench/server/common.sh"

rm -rf "$work" && mkdir -p "$work/data" "$shots"
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" || true; fi
}
trap cleanup EXIT

port=$(free_port)
"$server" --listen "127.0.0.1:$port" --data "$work/data" --rate-limit 0 --no-access-log \
  2>"$work/server.log" &
server_pid=$!
base="http://127.0.0.1:$port"
for _ in $(seq 200); do
  curl -sf "$base/healthz" >/dev/null && break
  sleep 0.05
done
curl -sf "$base/healthz" >/dev/null || {
  echo "site_shots: the server did not start" >&2; cat "$work/server.log" >&2; exit 1; }

# Writes document $1 (0-based) as JSON: 0-8 a machine's steady CPU runs with three coolers, 9-14
# desktop GPU runs, 15-17 a laptop's runs of both parts; a few runs still warm at the end.
document() {
  python3 - "$1" <<'PY'
import json, math, sys
n = int(sys.argv[1])
points = 600

def curve(plateau, idle, tau):
    return [round(plateau - (plateau - idle) * math.exp(-t / tau), 1) for t in range(points)]

doc = {"stressMethod": "cli_tool", "cpuModel": "AMD Ryzen 7 7800X3D 8-Core Processor",
       "cpuCores": 8, "cpuThreads": 16, "gpuModel": "NVIDIA Corporation AD104 [GeForce RTX 4070]",
       "gpuVram": "12 GB", "os": "Debian GNU/Linux 12", "deviceType": "desktop",
       "laptopModel": None, "coolingType": "air", "coolingModel": "Noctua NH-D15",
       "ambientTemp": 21.5 + 0.5 * (n % 2), "cpuTempIdle": None, "cpuTempLoad": None,
       "gpuTempIdle": None, "gpuTempLoad": None, "cpuUsageMax": None, "gpuUsageMax": None,
       "testDuration": points, "cliVersion": "1.2.6", "sessionId": "cli-%016x" % (n // 9 + 1),
       "cpuSensor": None, "gpuSensor": None, "sessionKeyed": True}
record = {"interval": 1, "cpuTemp": None, "gpuTemp": None, "cpuUsage": None, "gpuUsage": None,
          "cpuPower": None, "gpuPower": None, "cpuClock": None, "cpuThrottle": None,
          "gpuThrottle": None, "fan": [1200] * points}
cpu = n < 9 or n >= 15
gpu = n >= 9
if n >= 15:
    doc.update(deviceType="laptop", laptopModel="Lenovo ThinkPad X1 Carbon Gen 11",
               cpuModel="13th Gen Intel(R) Core(TM) i7-1365U",
               gpuModel="NVIDIA Corporation AD107M [GeForce RTX 4050 Max-Q / Mobile]",
               coolingType=None, coolingModel=None)
elif n < 9:
    cooling, cooler = [("air", "Noctua NH-D15"), ("aio", "Arctic Liquid Freezer II 360"),
                       ("air", "Thermalright Peerless Assassin 120 SE")][n % 3]
    doc.update(coolingType=cooling, coolingModel=cooler)
if cpu:
    plateau = 68.0 + 3.5 * (n % 9) if n < 9 else 88.0 + n - 15
    tau = 400.0 if n == 16 else 50.0  # a long warm-up: still rising at the end
    doc.update(cpuTempIdle=38.0, cpuTempLoad=plateau, cpuUsageMax=100.0, cpuSensor="k10temp Tctl")
    record.update(cpuTemp=curve(plateau, 38.0, tau), cpuUsage=[100.0] * points,
                  cpuPower=[round(118.0 + n - (t % 5) * 0.4, 1) for t in range(points)],
                  cpuClock=[4450.0 - (t % 7) * 10 for t in range(points)],
                  cpuThrottle=[0] * points)
if gpu:
    plateau = 64.0 + 2.0 * (n - 9) if n < 15 else 79.0 + n - 15
    tau = 60.0 if n % 3 else 500.0
    doc.update(gpuTempIdle=35.0, gpuTempLoad=plateau, gpuUsageMax=99.0,
               gpuSensor="nvidia-smi temperature.gpu")
    record.update(gpuTemp=curve(plateau, 35.0, tau), gpuUsage=[99.0] * points,
                  gpuPower=[round(180.0 + 3 * n - (t % 3), 1) for t in range(points)],
                  gpuThrottle=[0] * points)
doc["testType"] = "both" if cpu and gpu else "cpu" if cpu else "gpu"
doc["record"] = record
print(json.dumps(doc))
PY
}

ids=()
for n in $(seq 0 17); do
  answer=$(document "$n" | curl -sS -H 'Content-Type: application/json' --data-binary @- \
    "$base/api/submissions") || {
    echo "site_shots: posting result $n failed" >&2; cat "$work/server.log" >&2; exit 1; }
  id=$(python3 -c 'import json,sys; print(json.load(sys.stdin).get("id", ""))' <<<"$answer")
  [ -n "$id" ] || { echo "site_shots: result $n refused: $answer" >&2; exit 1; }
  ids+=("$id")
done
debug=$(python3 -c 'import json; print(json.dumps({"log": "calorimon 1.2.6\nsensors: k10temp Tctl\nrun ended early: Ctrl+C\n" * 20, "cpuModel": "AMD Ryzen 7 7800X3D 8-Core Processor", "gpuModel": None, "os": "Debian GNU/Linux 12", "cliVersion": "1.2.6"}))' |
  curl -sS -H 'Content-Type: application/json' --data-binary @- "$base/api/debug-logs" |
  python3 -c 'import json,sys; print(json.load(sys.stdin).get("id", ""))')
encoded() { python3 -c 'import sys, urllib.parse; print(urllib.parse.quote(sys.argv[1], safe=""))' "$1"; }

# NAME PATH of each page kind.
pages=(
  "home /"
  "cpus /cpus/"
  "gpus /gpus/?sort=name"
  "laptops /laptops/"
  "cpu-board /cpus/$(encoded "AMD Ryzen 7 7800X3D 8-Core Processor")"
  "gpu-board /gpus/$(encoded "AD104 [GeForce RTX 4070]")"
  "laptop-board /laptops/$(encoded "Lenovo ThinkPad X1 Carbon Gen 11")"
  "search /search?q=geforce"
  "result /results/${ids[8]}"
  "result-gpu /results/${ids[13]}"
  "result-laptop /results/${ids[17]}"
  "compare-2 /compare/${ids[7]}/${ids[8]}"
  "compare-4 /compare/${ids[15]}/${ids[16]}/${ids[17]}/${ids[12]}"
  "delete /results/${ids[8]}/delete"
  "debug /debug/$debug"
  "not-found /no/such/page"
)
args=()
for entry in "${pages[@]}"; do
  name=${entry%% *}
  path=${entry#* }
  joiner="?"
  [[ "$path" == *"?"* ]] && joiner="&"
  args+=("$name-en=$base$path" "$name-ar=$base$path${joiner}lang=ar")
done
node "$here/tests/browser/measure.mjs" --shots "$shots" --widths 360,1280 --page-seconds 20 \
  --total-seconds 600 --chromium "$chromium" "${args[@]}"
echo "site_shots: $(find "$shots" -name '*.png' | wc -l) screenshots in $shots"
