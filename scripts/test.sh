#!/usr/bin/env bash
# Builds everything with warnings as errors and runs the whole test suite: format check,
# unit and whole-binary tests, and the bounded fuzz runs.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$here/scripts/install-deps.sh" test
build="$here/build/test"
cmake -S "$here" -B "$build" -DCALORIMON_WERROR=ON -DCALORIMON_TESTS=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
cmake --build "$build" --target check
if [ -x "$here/scripts/fuzz.sh" ]; then
  bash "$here/scripts/fuzz.sh"
fi
