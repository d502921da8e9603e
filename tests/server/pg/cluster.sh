#!/usr/bin/env bash
# A throwaway PostgreSQL 15 cluster in a folder, for tests and benchmarks, on 127.0.0.1 only.
#   cluster.sh start DIR PORT   create the cluster in DIR when it is not there, start it, print its URL
#   cluster.sh halt DIR         stop it quickly and keep its files (start brings it back)
#   cluster.sh replica DIR PORT PRIMARY_PORT
#                               make DIR a streaming replica of the cluster on PRIMARY_PORT
#                               (pg_basebackup -R) when it is not there, start it, print its URL
#   cluster.sh sql DIR PORT SQL run SQL as the superuser in the database, print the rows
#   cluster.sh stop DIR         stop it and remove DIR
# PostgreSQL's programs refuse to run as root: as root they run as the postgres user, and DIR is
# given to that user (so DIR must be a fresh folder whose parents it may enter). The role
# "calorimon" (password "calorimon") owns the database "calorimon".
set -euo pipefail
bin=/usr/lib/postgresql/15/bin
cmd=${1:?usage: cluster.sh start|halt|stop DIR [PORT]}
dir=${2:?usage: cluster.sh start|halt|stop DIR [PORT]}

# As root, the postgres user runs them from / : it may not be able to enter the caller's folder.
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then (cd / && runuser -u postgres -- "$@"); else "$@"; fi
}

start() {
  local port=${1:?start needs a PORT}
  mkdir -p "$dir"
  if [ "$(id -u)" -eq 0 ]; then chown postgres: "$dir"; fi
  if [ ! -f "$dir/data/PG_VERSION" ]; then
    as_owner "$bin/initdb" -D "$dir/data" --locale=C.UTF-8 --auth=trust -U postgres >/dev/null
    as_owner sh -c "printf '%s\n' 'local all all trust' \
                    'host all all 127.0.0.1/32 scram-sha-256' \
                    'host replication postgres 127.0.0.1/32 trust' >'$dir/data/pg_hba.conf'"
    fresh=1
  fi
  as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/data/server.log" -w -t 30 \
    -o "-c listen_addresses=127.0.0.1 -p $port -k $dir -c fsync=on" start >/dev/null
  if [ "${fresh:-0}" = 1 ]; then
    as_owner "$bin/psql" -h "$dir" -p "$port" -U postgres -d postgres -q -v ON_ERROR_STOP=1 <<SQL
CREATE ROLE calorimon LOGIN PASSWORD 'calorimon';
CREATE DATABASE calorimon OWNER calorimon;
SQL
  fi
  echo "postgresql://calorimon:calorimon@127.0.0.1:$port/calorimon"
}

replica() {
  local port=${1:?replica needs a PORT} primary=${2:?replica needs the PRIMARY_PORT}
  mkdir -p "$dir"
  if [ "$(id -u)" -eq 0 ]; then chown postgres: "$dir"; fi
  if [ ! -f "$dir/data/PG_VERSION" ]; then
    as_owner "$bin/pg_basebackup" -h 127.0.0.1 -p "$primary" -U postgres -D "$dir/data" -R \
      -X stream -c fast
  fi
  start "$port"
}

sql() {
  local port=${1:?sql needs a PORT}
  as_owner "$bin/psql" -h "$dir" -p "$port" -U postgres -d calorimon -qAt -v ON_ERROR_STOP=1 \
    -c "${2:?sql needs SQL}"
}

halt() {
  if [ -f "$dir/data/postmaster.pid" ]; then
    as_owner "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null
  fi
}

case "$cmd" in
  start) start "${3:-}" ;;
  replica) replica "${3:-}" "${4:-}" ;;
  sql) sql "${3:-}" "${4:-}" ;;
  halt) halt ;;
  stop) halt; rm -rf "$dir" ;;
  *) echo "cluster.sh: unknown command $cmd" >&2; exit 2 ;;
esac
