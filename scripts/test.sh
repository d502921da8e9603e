#!/usr/bin/env bash
# Builds everything with warnings as errors and runs the whole test suite: the bounded fuzz runs,
# the unit tests once more under AddressSanitizer and UndefinedBehaviorSanitizer, then the format
# check and every test. The GPU tests run on the software adapter installed here: a missing adapter
# fails them instead of skipping them; the PostgreSQL tests run against a throwaway cluster started
# here, and fail instead of skipping without it.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc)
bash "$here/scripts/install-deps.sh" test

build="$here/build/test"
cmake -S "$here" -B "$build" -DCALORIMON_WERROR=ON -DCALORIMON_TESTS=ON >/dev/null
cmake --build "$build" -j"$jobs"

bash "$here/scripts/fuzz.sh"

# A throwaway PostgreSQL cluster for the store and service tests, removed on exit.
pg_dir=$(mktemp -d /tmp/calorimon-pg.XXXXXX)
trap 'bash "$here/tests/server/pg/cluster.sh" stop "$pg_dir"' EXIT
pg_port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
CALORIMON_TEST_DATABASE=$(bash "$here/tests/server/pg/cluster.sh" start "$pg_dir" "$pg_port")
export CALORIMON_TEST_DATABASE CALORIMON_REQUIRE_POSTGRES=1

asan="$here/build/asan"
cmake -S "$here" -B "$asan" -DCALORIMON_WERROR=ON -DCALORIMON_TESTS=ON \
  -DCALORIMON_SANITIZE=address,undefined -DCMAKE_BUILD_TYPE=Debug >/dev/null
# The unit test programs and what they stand on; no whole-binary tests run in this build.
unit_programs=$(sed -n 's/^ *calorimon_test(\([a-z0-9_]*\) LABEL unit .*/\1/p' \
  "$here/tests/CMakeLists.txt")
# shellcheck disable=SC2086
cmake --build "$asan" -j"$jobs" --target $unit_programs
echo "Unit tests under AddressSanitizer and UndefinedBehaviorSanitizer:"
# Only the summary of a passing run is shown; a failing one shows its tests' output.
asan_log="$asan/unit-tests.log"
if ! (cd "$asan" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    LSAN_OPTIONS="suppressions=$here/tests/lsan.supp" \
    ctest -L unit -j"$jobs" --output-on-failure --timeout 600 >"$asan_log" 2>&1); then
  grep -v -E '^ *(Start|[0-9]+/[0-9]+ Test) ' "$asan_log" | tail -n 200
  exit 1
fi
sed -n '/% tests passed/,$p' "$asan_log"

export CALORIMON_REQUIRE_GPU=1
# The browser test of the result pages fails instead of skipping without Chromium.
export CALORIMON_REQUIRE_CHROMIUM=1
# The OpenAPI test fails instead of skipping without the official OpenAPI 3.1 schema.
export CALORIMON_REQUIRE_OPENAPI_SCHEMA=1
# The closing summary counts the skipped tests and names each with its reason.
status=0
cmake --build "$build" --target check || status=$?
echo "Summary of the test run:"
python3 "$here/scripts/test-summary.py" "$build/Testing/results.xml" || status=1
exit "$status"
