#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time (FUZZ_SECONDS, default
# 20). Exits non-zero when a target finds a crash; the crashing input is kept in build/fuzz/crashes.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$here/build/fuzz"
seconds=${FUZZ_SECONDS:-20}

CXX=clang++ cmake -S "$here" -B "$build" -DCALORIMON_FUZZ=ON -DCALORIMON_TESTS=OFF \
  -DCALORIMON_WERROR=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzz_targets

mkdir -p "$build/crashes"
# The document reader starts from a whole result document.
seed="$build/corpus/protocol_reader_fuzz"
mkdir -p "$seed"
[ -e "$seed/document" ] || printf '%s' '{"testType":"cpu","stressMethod":"cli_tool","cpuModel":"A \"b\" \u00fc","cpuCores":8,"cpuThreads":null,"gpuModel":null,"gpuVram":"8 GB","os":"Debian","deviceType":"desktop","laptopModel":null,"coolingType":"air","coolingModel":null,"ambientTemp":21.5,"cpuTempIdle":40.0,"cpuTempLoad":1e+16,"gpuTempIdle":-0.0,"gpuTempLoad":null,"cpuUsageMax":99.5,"gpuUsageMax":null,"testDuration":120,"cliVersion":"1.2.6","sessionId":"cli-000000017c93ee25","extra":[{"k":[]}]}' >"$seed/document"
failed=()
for source in "$here"/fuzz/*_fuzz.cpp; do
  name=$(basename "$source" .cpp)
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  echo "fuzz: $name for ${seconds}s"
  if ! "$build/fuzz/$name" -max_total_time="$seconds" -max_len=4096 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$build/crashes/$name-" "$corpus" \
      >"$build/$name.log" 2>&1; then
    failed+=("$name")
    tail -n 40 "$build/$name.log"
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: crashes found by: ${failed[*]}" >&2
  exit 1
fi
echo "fuzz: no crashes"
