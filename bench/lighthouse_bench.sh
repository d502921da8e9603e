#!/usr/bin/env bash
# Audits the service's pages with Lighthouse (bench/lighthouse, pinned) in Debian's Chromium:
# starts a calorimon-server on loopback over a temporary SQLite store, posts a few generated
# results (one machine's recorded CPU runs with three coolers), then runs Lighthouse with its
# mobile preset and its desktop preset on the home page, a result page, a CPU model's cooler
# board, the list of CPU models, a compare page of two results and an unknown result's page (once as
# served, which Lighthouse refuses for its 404, and once through a proxy that says 200).
# Prints a table of the four category scores per page and preset, then per page the audits that
# did not pass (id and title) so that a developer sees what to fix. A page this build does not
# serve is audited all the same: its row shows what Lighthouse reported (its status, or the error
# it ran into), and the script goes on. The reports are kept in build/lighthouse-bench/.
# Not a test: the performance score depends on the machine.
# Usage: bench/lighthouse_bench.sh [presets, default "mobile desktop"]
# Set CALORIMON_SERVER_BIN to audit a server already built; CHROME_PATH to another Chromium.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
presets=${1:-mobile desktop}
build="$here/build/server"
work="$here/build/lighthouse-bench"
lighthouse="$here/bench/lighthouse/node_modules/.bin/lighthouse"
export CHROME_PATH=${CHROME_PATH:-/usr/bin/chromium}
# One audit's bound: a page the service answers on loopback loads in well under a second.
audit_seconds=180

[ -x "$lighthouse" ] || {
  echo "lighthouse_bench: Lighthouse is not installed in bench/lighthouse" \
    "(bash scripts/install-deps.sh test)" >&2; exit 1; }
for tool in curl python3 node "$CHROME_PATH"; do
  command -v "$tool" >/dev/null || {
    echo "lighthouse_bench: $tool is missing (bash scripts/install-deps.sh test)" >&2; exit 1; }
done
# shellcheck source=bench/server/common.sh
. "$here/bench/server/common.sh"

rm -rf "$work" && mkdir -p "$work/data" "$work/reports"
server_pid="" proxy_pid=""
cleanup() {
  local pid
  for pid in $proxy_pid $server_pid; do kill "$pid" 2>/dev/null || true; wait "$pid" || true; done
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
  echo "lighthouse_bench: the server did not start" >&2; cat "$work/server.log" >&2; exit 1; }

# Writes result document $1 (0-based) as JSON: a steady 10-minute CPU run of one machine, its
# record warming to a plateau that depends on the cooler.
result_json() {
  python3 - "$1" <<'PY'
import json, math, sys
n = int(sys.argv[1])
coolers = [("air", "Noctua NH-D15"), ("aio", "Arctic Liquid Freezer II 360"),
           ("air", "Thermalright Peerless Assassin 120 SE")]
cooling, cooler = coolers[n % 3]
plateau, watts, points = 68.0 + 3.5 * n, 118.0 + n, 600
temps = [round(plateau - (plateau - 38.0) * math.exp(-t / 50.0), 1) for t in range(points)]
power = [round(watts - (t % 5) * 0.4, 1) for t in range(points)]
clock = [4450.0 - (t % 7) * 10 for t in range(points)]
print(json.dumps({
    "testType": "cpu", "stressMethod": "cli_tool", "cpuModel": "AMD Ryzen 7 7800X3D 8-Core Processor",
    "cpuCores": 8, "cpuThreads": 16, "gpuModel": "NVIDIA GeForce RTX 4070", "gpuVram": "12 GB",
    "os": "Debian GNU/Linux 12", "deviceType": "desktop", "laptopModel": None,
    "coolingType": cooling, "coolingModel": cooler, "ambientTemp": 21.5 + 0.5 * (n % 2),
    "cpuTempIdle": 38.0, "cpuTempLoad": plateau, "gpuTempIdle": None, "gpuTempLoad": None,
    "cpuUsageMax": 100.0, "gpuUsageMax": None, "testDuration": points, "cliVersion": "1.2.6",
    "sessionId": "cli-0123456789abcdef", "cpuSensor": "k10temp Tctl", "gpuSensor": None,
    "record": {"interval": 1, "cpuTemp": temps, "gpuTemp": None, "cpuUsage": [100.0] * points,
               "gpuUsage": None, "cpuPower": power, "gpuPower": None, "cpuClock": clock,
               "cpuThrottle": [0] * points, "gpuThrottle": None, "fan": [1200] * points},
    "sessionKeyed": True}))
PY
}

ids=()
for n in 0 1 2 3 4 5 6 7 8; do
  answer=$(result_json "$n" | curl -sf -H 'Content-Type: application/json' --data-binary @- \
    "$base/api/submissions") || {
    echo "lighthouse_bench: posting result $n failed" >&2; cat "$work/server.log" >&2; exit 1; }
  ids+=("$(python3 -c 'import json,sys; print(json.load(sys.stdin)["id"])' <<<"$answer")")
done
model=$(python3 -c 'import urllib.parse; print(urllib.parse.quote("AMD Ryzen 7 7800X3D 8-Core Processor", safe=""))')

# Lighthouse audits no page answered 404: the not-found page is audited once more through a proxy
# that hands it over with the status 200, its bytes and headers untouched.
proxy_port=$(free_port)
python3 "$here/bench/server/status_200_proxy.py" "$proxy_port" "$port" &
proxy_pid=$!
for _ in $(seq 100); do
  curl -s -o /dev/null "http://127.0.0.1:$proxy_port/healthz" && break
  sleep 0.05
done

# NAME PATH of each page audited; a NAME ending in "-as-200" is asked through the proxy.
pages=(
  "home /"
  "result /results/${ids[8]}"
  "board /cpus/$model"
  "models /cpus/"
  "compare /compare/${ids[7]}/${ids[8]}"
  "not-found /results/AAAAAAAAAAAAAAAAAAAAAA"
  "not-found-as-200 /results/AAAAAAAAAAAAAAAAAAAAAA"
)

for entry in "${pages[@]}"; do
  name=${entry%% *}
  path=${entry#* }
  for preset in $presets; do
    extra=()
    [ "$preset" = desktop ] && extra=(--preset=desktop)
    report="$work/reports/$name-$preset.json"
    printf 'lighthouse_bench: %s %s (%s)\n' "$name" "$preset" "$path" >&2
    # Lighthouse exits non-zero on a page it could not audit; its report says why.
    origin=$base
    [ "${name%-as-200}" != "$name" ] && origin="http://127.0.0.1:$proxy_port"
    timeout "$audit_seconds" "$lighthouse" "$origin$path" "${extra[@]}" --quiet \
      --chrome-flags="--headless=new --no-sandbox" \
      --only-categories=performance,accessibility,best-practices,seo \
      --output=json --output-path="$report" >"$work/reports/$name-$preset.log" 2>&1 ||
      echo "lighthouse_bench: Lighthouse ended with status $? on $name ($preset)" >&2
  done
done

python3 - "$work/reports" "$presets" "${pages[@]}" <<'PY'
import json, os, re, sys
folder, presets, entries = sys.argv[1], sys.argv[2].split(), sys.argv[3:]
categories = ["performance", "accessibility", "best-practices", "seo"]

def load(name, preset):
    path = os.path.join(folder, f"{name}-{preset}.json")
    try:
        with open(path) as f:
            return json.load(f)
    except (OSError, ValueError):
        return None

def score(report, category):
    value = report["categories"].get(category, {}).get("score")
    return "-" if value is None else str(round(value * 100))

def status(report):
    # A page Lighthouse would not audit names its status in the error's message only.
    found = re.search(r"Status code: (\d+)", report.get("runtimeError", {}).get("message", ""))
    if found:
        return found.group(1)
    for item in report["audits"].get("network-requests", {}).get("details", {}).get("items", []):
        if item.get("resourceType") == "Document":
            return str(item.get("statusCode", "?"))
    return "?"

print(f"{'page':<16} {'preset':<8} {'status':>6} {'perf':>5} {'a11y':>5} {'bp':>5} {'seo':>5}  note")
failed = {}
for entry in entries:
    name = entry.split(" ", 1)[0]
    for preset in presets:
        report = load(name, preset)
        if report is None:
            print(f"{name:<16} {preset:<8} {'-':>6} {'-':>5} {'-':>5} {'-':>5} {'-':>5}  no report")
            continue
        error = report.get("runtimeError", {}).get("code", "")
        scores = [score(report, c) for c in categories]
        print(f"{name:<16} {preset:<8} {status(report):>6} " +
              " ".join(f"{s:>5}" for s in scores) + f"  {error}")
        for audit in report["audits"].values():
            mode = audit.get("scoreDisplayMode")
            if mode in ("binary", "numeric", "metricSavings") and audit.get("score") is not None \
                    and audit["score"] < 0.9:
                failed.setdefault(name, {}).setdefault(audit["id"], (audit["title"], set()))[1].add(preset)
print()
for entry in entries:
    name = entry.split(" ", 1)[0]
    audits = failed.get(name, {})
    print(f"{name}: {len(audits)} audit(s) not passed" + (":" if audits else ""))
    for audit_id, (title, where) in sorted(audits.items()):
        print(f"  {audit_id} ({'/'.join(sorted(where))}): {title}")
PY
