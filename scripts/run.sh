#!/usr/bin/env bash
# Builds calorimon (installing what is missing) and runs it with the given arguments.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$here/scripts/install-deps.sh" run >&2
build="$here/build/release"
cmake -S "$here" -B "$build" -DCALORIMON_TESTS=OFF -DCALORIMON_SERVER=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" >&2
exec "$build/calorimon" "$@"
