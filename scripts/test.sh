#!/usr/bin/env bash
# Builds everything with warnings as errors and runs the whole test suite: the bounded fuzz runs,
# then the format check and every unit and whole-binary test.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$here/scripts/install-deps.sh" test
build="$here/build/test"
cmake -S "$here" -B "$build" -DCALORIMON_WERROR=ON -DCALORIMON_TESTS=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
bash "$here/scripts/fuzz.sh"
cmake --build "$build" --target check
