#!/usr/bin/env bash
# The service under hostile clients on loopback. First, each attack of bench/server/hostile.py
# (slow bodies, a reconnect flood; none as the baseline) against a fresh server, with a normal
# client probing /healthz and a result page (rendered anew: --cache-bytes 0) every 0.25 s on new
# connections; prints the share answered 200 within a second during the attack and after it.
# Then docs/deploy/nginx.conf in front of two instances (SQLite, each its own folder, started
# with --trusted-proxy 127.0.0.1), wrk at 32, 64, 200 and 400 connections on GET /healthz: the
# non-2xx answers, and the requests per second as a ratio to the same proxy in front of nginx
# serving a 4 KB file, each round the two side by side. Not a test: the figures depend on the
# machine, whose cores the server, nginx and wrk share.
# Usage: bench/hostile_bench.sh [seconds of each attack, default 20] [rounds of wrk, default 3]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
during=${1:-20}
rounds=${2:-3}
after=10
wrk_seconds=5
build="$here/build/server"
work="$here/build/hostile-bench"
export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}

# shellcheck source=bench/server/common.sh
. "$here/bench/server/common.sh"
for tool in wrk curl python3 nginx; do
  command -v "$tool" >/dev/null || [ -x "/usr/sbin/$tool" ] || {
    echo "hostile_bench: $tool is missing (bash scripts/install-deps.sh test)" >&2; exit 1; }
done
nginx_bin=$(command -v nginx || echo /usr/sbin/nginx)
ulimit -n "$(ulimit -Hn)"  # the attacks hold up to 2,000 sockets

rm -rf "$work" && mkdir -p "$work"
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; done
  stop_peer_nginx "$work"
  [ -f "$work/proxy/nginx.pid" ] && "$nginx_bin" -p "$work/proxy" -c "$work/proxy/nginx.conf" \
    -s stop 2>/dev/null
  return 0
}
trap cleanup EXIT

# Starts an instance on a free port with its own data folder and the given options; sets port.
start_instance() {
  local name=$1
  shift
  port=$(free_port)
  mkdir -p "$work/$name"
  "$server" --listen "127.0.0.1:$port" --data "$work/$name" --no-access-log "$@" \
    2>"$work/$name.log" &
  pids+=($!)
  for _ in $(seq 600); do
    curl -sf "http://127.0.0.1:$port/healthz" >/dev/null && return 0
    sleep 0.05
  done
  echo "hostile_bench: $name did not start" >&2; cat "$work/$name.log" >&2; exit 1
}

stop_instances_started() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true; done
  pids=()
}

document='{"testType":"cpu","stressMethod":"cli_tool","cpuModel":"Bench CPU","cpuCores":8,
"cpuThreads":null,"gpuModel":null,"gpuVram":null,"os":"Debian GNU/Linux 12",
"deviceType":"desktop","laptopModel":null,"coolingType":"air","coolingModel":"bench",
"ambientTemp":22.0,"cpuTempIdle":40.5,"cpuTempLoad":80.25,"gpuTempIdle":null,
"gpuTempLoad":null,"cpuUsageMax":100.0,"gpuUsageMax":null,"testDuration":60,
"cliVersion":"1.2.6","sessionId":"cli-0123456789abcdef"}'

echo "Attacks: answered 200 within 1 s (healthz and a result page every 0.25 s, new connections)"
printf '%-10s %-15s   %-15s   %s\n' attack during after "misses during"
for attack in none slow-body reconnect; do
  start_instance "attack-$attack" --cache-bytes 0 --rate-limit 0
  id=$(curl -sf -H 'Content-Type: application/json' --data "$document" \
    "http://127.0.0.1:$port/api/submissions" | python3 -c 'import json,sys; print(json.load(sys.stdin)["id"])')
  # The attack and the normal client in processes of their own, so that neither slows the other.
  python3 "$here/bench/server/hostile.py" attack "$port" "$attack" "$during" &
  attacker=$!
  python3 "$here/bench/server/hostile.py" probe "$port" "/results/$id" "$attack" "$during" "$after"
  wait "$attacker"
  stop_instances_started
done

echo
echo "Through the proxy: wrk through docs/deploy/nginx.conf, ${wrk_seconds} s per run, $rounds rounds"
start_instance one --trusted-proxy 127.0.0.1
first=$port
start_instance two --trusted-proxy 127.0.0.1
second=$port
start_peer_nginx "$work"
front=$(free_port)
mkdir -p "$work/proxy"
# The deployment example as shipped, its ports rewritten; an upstream of the static nginx beside it
# so that the peer goes through the same proxy.
sed -e "s/127\.0\.0\.1:3001/127.0.0.1:$first/" -e "s/127\.0\.0\.1:3002/127.0.0.1:$second/" \
  -e "s/127\.0\.0\.1:8080/127.0.0.1:$front/" -e "s/^pid .*/pid nginx.pid;/" \
  -e "s|^error_log .*|error_log $work/proxy/error.log warn;|" \
  "$here/docs/deploy/nginx.conf" >"$work/proxy/nginx.conf"
static=$(free_port)
python3 - "$work/proxy/nginx.conf" "$nginx_port" "$static" <<'PY'
import sys
path, peer, port = sys.argv[1], sys.argv[2], sys.argv[3]
text = open(path).read()
extra = f"""
    upstream peer {{ server 127.0.0.1:{peer}; keepalive 32; }}
    server {{
        listen 127.0.0.1:{port};
        location / {{
            proxy_pass http://peer;
            proxy_http_version 1.1;
            proxy_set_header Connection "";
            proxy_set_header X-Forwarded-For $remote_addr;
        }}
    }}
"""
end = text.rstrip().rfind("}")
open(path, "w").write(text[:end] + extra + "}\n")
PY
"$nginx_bin" -p "$work/proxy" -c "$work/proxy/nginx.conf"
for _ in $(seq 100); do
  curl -sf "http://127.0.0.1:$front/healthz" >/dev/null && break
  sleep 0.05
done

printf '%-12s %-10s %-34s %s\n' connections non-2xx "service req/s" "ratio to static nginx"
for connections in 32 64 200 400; do
  errors=0
  service_rps=()
  ratios=()
  for _ in $(seq "$rounds"); do
    read -r rps _ _ bad < <(load -t2 -c"$connections" -d"${wrk_seconds}s" \
      "http://127.0.0.1:$front/healthz")
    read -r peer_rps _ _ _ < <(load -t2 -c"$connections" -d"${wrk_seconds}s" \
      "http://127.0.0.1:$static/page.txt")
    errors=$((errors + bad))
    service_rps+=("$rps")
    ratios+=("$(awk -v a="$rps" -v b="$peer_rps" 'BEGIN { printf "%.3f", (b > 0 ? a / b : 0) }')")
  done
  printf '%-12s %-10s %-34s %s\n' "$connections" "$errors" \
    "$(over_rounds '%.0f' "${service_rps[@]}")" "$(over_rounds '%.2f' "${ratios[@]}")"
done
