#!/usr/bin/env bash
# Builds everything with warnings as errors and runs the whole test suite: the bounded fuzz runs,
# the unit tests once more under AddressSanitizer and UndefinedBehaviorSanitizer, then the format
# check and every test. The GPU tests run on the software adapter installed here: a missing adapter
# fails them instead of skipping them.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc)
bash "$here/scripts/install-deps.sh" test

build="$here/build/test"
cmake -S "$here" -B "$build" -DCALORIMON_WERROR=ON -DCALORIMON_TESTS=ON >/dev/null
cmake --build "$build" -j"$jobs"

bash "$here/scripts/fuzz.sh"

asan="$here/build/asan"
cmake -S "$here" -B "$asan" -DCALORIMON_WERROR=ON -DCALORIMON_TESTS=ON \
  -DCALORIMON_SANITIZE=address,undefined -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$asan" -j"$jobs"
echo "Unit tests under AddressSanitizer and UndefinedBehaviorSanitizer:"
(cd "$asan" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest -L unit -j"$jobs" --output-on-failure --timeout 600 | tail -n 4)

export CALORIMON_REQUIRE_GPU=1
# The browser test of the result pages fails instead of skipping without Chromium.
export CALORIMON_REQUIRE_CHROMIUM=1
cmake --build "$build" --target check
