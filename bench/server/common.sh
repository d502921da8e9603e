# Sourced by the service benchmarks (after setting `here`, `build` and `work`): the program to
# measure, the peer to measure it against (nginx serving a 4 KB file), and ports and instances.

# The calorimon-server to measure: CALORIMON_SERVER_BIN when set, else one built in $build.
server=${CALORIMON_SERVER_BIN:-}
if [ -z "$server" ]; then
  cmake -S "$here" -B "$build" -DCALORIMON_TESTS=OFF >/dev/null
  cmake --build "$build" -j"$(nproc)" --target calorimon-server >/dev/null
  server="$build/calorimon-server"
fi

# Prints a free TCP port on 127.0.0.1.
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }

# Starts nginx under $1/nginx serving $1/www/page.txt (4 KB), with the http directives $2 when
# given; sets nginx_port and nginx_conf.
start_peer_nginx() {
  local work=$1 directives=${2:-}
  local bin
  bin=$(command -v nginx || echo /usr/sbin/nginx)
  mkdir -p "$work/www" "$work/nginx"
  # 3072 random bytes are 4096 characters of base64; no reader ends the pipe early, which under
  # pipefail could fail the start with SIGPIPE.
  head -c 3072 /dev/urandom | base64 -w0 >"$work/www/page.txt"
  nginx_port=$(free_port)
  nginx_conf="$work/nginx/nginx.conf"
  cat >"$nginx_conf" <<CONF
worker_processes auto;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log;
events { worker_connections 1024; }
http {
  access_log off;
  client_body_temp_path $work/nginx; proxy_temp_path $work/nginx; fastcgi_temp_path $work/nginx;
  uwsgi_temp_path $work/nginx; scgi_temp_path $work/nginx;
  $directives
  server { listen 127.0.0.1:$nginx_port; root $work/www; }
}
CONF
  "$bin" -c "$nginx_conf" -p "$work/nginx"
}

# Stops the nginx that start_peer_nginx started under $1, if any.
stop_peer_nginx() {
  local bin
  bin=$(command -v nginx || echo /usr/sbin/nginx)
  [ -f "$1/nginx/nginx.pid" ] && "$bin" -c "$1/nginx/nginx.conf" -p "$1/nginx" -s stop 2>/dev/null
  return 0
}

# Stops every instance whose process id is listed in $work/pids and waits for each to end.
stop_instances() {
  local pid
  [ -f "$work/pids" ] || return 0
  while read -r pid; do kill "$pid" 2>/dev/null || true; done <"$work/pids"
  while read -r pid; do while kill -0 "$pid" 2>/dev/null; do sleep 0.05; done; done <"$work/pids"
  rm -f "$work/pids"
}

# Prints a figure measured once per round: the value itself after one round, else the median with
# the lowest and highest, "2.10 (1.98-2.31 over 3 rounds)". Arguments: the printf format of one
# value, then the values.
over_rounds() {
  local format=$1
  shift
  printf '%s\n' "$@" | sort -g | awk -v f="$format" '
    { v[NR] = $1 }
    END {
      m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      printf f, m
      if (NR > 1) { printf " ("; printf f, v[1]; printf "-"; printf f, v[NR]; printf " over %d rounds)", NR }
    }'
}

# Runs wrk and prints "requests/s p50_ms p99_ms errors".
load() {
  wrk "$@" --latency | awk '
    function ms(v) { if (v ~ /us$/) return v / 1000; if (v ~ /ms$/) return v + 0; return v * 1000 }
    /Requests\/sec/ { rps = $2 }
    /^ +50%/ { p50 = ms($2) } /^ +99%/ { p99 = ms($2) }
    /Non-2xx/ { errors += $NF } /Socket errors/ { errors += 1 }
    END { printf "%.0f %.2f %.2f %d\n", rps, p50, p99, errors + 0 }'
}
