#!/usr/bin/env bash
# Installs the Debian packages the project needs. Usage: install-deps.sh [run|test]
#   run  - what building and running calorimon needs
#   test - also the test, benchmark and GPU-test tooling (default)
set -euo pipefail
mode=${1:-test}

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

run_pkgs=(build-essential cmake pkg-config libcli11-dev libfmt-dev libcurl4-openssl-dev
          nlohmann-json3-dev ca-certificates libvulkan1)
test_pkgs=(googletest libgtest-dev libgmock-dev libbenchmark-dev faketime clang clang-format
           libclang-rt-14-dev python3 stress-ng)

missing() {
  local out=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || out+=("$p")
  done
  echo "${out[@]:-}"
}

want=("${run_pkgs[@]}")
# npm fetches the WebGPU library; a machine with its own Node.js already has it.
command -v npm >/dev/null 2>&1 || want+=(npm)
if [ "$mode" = test ]; then want+=("${test_pkgs[@]}"); fi
need=$(missing "${want[@]}")
if [ -n "$need" ]; then
  $SUDO apt-get update
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $need
fi
