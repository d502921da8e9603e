#!/usr/bin/env bash
# Builds calorimon-server (installing what is missing) and runs it with the given arguments. By
# default it listens on 127.0.0.1:3000, where calorimon falls back to, and keeps its database in
# ./calorimon-data; `serve.sh --help` lists the options.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$here/scripts/install-deps.sh" serve >&2
build="$here/build/server"
cmake -S "$here" -B "$build" -DCALORIMON_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target calorimon-server >&2
exec "$build/calorimon-server" "$@"
