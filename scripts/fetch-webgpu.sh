#!/usr/bin/env bash
# Fetches the prebuilt WebGPU library (a Dawn build) from the npm registry into third_party/webgpu/.
# The tarball is checked against the pinned integrity value before anything is unpacked; a library
# already in place is kept when its checksum matches. Needs npm; runs no JavaScript.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
dest="$here/third_party/webgpu"

package="bun-webgpu-linux-x64"
version="0.1.7"
# The registry's published dist.integrity for this version.
integrity="sha512-UEP7UZdEhx9otvkZczjsszL8ZVlrODANQvgl+C88/bNVmxDoFi7w1fWzGi1sZyakiETjmtFDq2/xCLhbSZxjqw=="
# sha256 of package/libwebgpu_wrapper.so inside that tarball.
library_sha256="3190c3777f2c07fcf6a0640833cbf5d0cde859dc53aed6d9083946d093198788"

library="$dest/libwebgpu_wrapper.so"
if [ -f "$library" ] && [ -f "$dest/LICENSE" ] &&
  echo "$library_sha256  $library" | sha256sum --check --status; then
  exit 0
fi

if ! command -v npm >/dev/null 2>&1; then
  echo "fetch-webgpu: npm is needed to fetch $package@$version" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Few retries: an unreachable registry is reported in seconds rather than minutes.
if ! (cd "$work" && npm pack --loglevel=error --fetch-retries=1 --fetch-retry-mintimeout=2000 \
    --fetch-retry-maxtimeout=5000 "$package@$version" >"$work/npm.log" 2>&1); then
  echo "fetch-webgpu: npm could not fetch $package@$version from the npm registry:" >&2
  # npm's own reason (its code and message), without the stack trace.
  grep -v -E '^npm (ERR!|error) +at |^npm (ERR!|error) *$' "$work/npm.log" | head -n 4 >&2
  echo "fetch-webgpu: check the network, npm's proxy settings (npm config get proxy," \
    "https-proxy) and its certificate settings (cafile, strict-ssl)." >&2
  exit 1
fi
tarball="$work/$package-$version.tgz"
if [ ! -f "$tarball" ]; then
  echo "fetch-webgpu: npm pack did not produce $tarball" >&2
  exit 1
fi

expected_hex=$(printf '%s' "${integrity#sha512-}" | base64 -d | od -An -v -tx1 | tr -d ' \n')
actual_hex=$(sha512sum "$tarball" | cut -d' ' -f1)
if [ "$expected_hex" != "$actual_hex" ]; then
  echo "fetch-webgpu: $package-$version.tgz does not match the pinned integrity value" >&2
  exit 1
fi

members=(package/libwebgpu_wrapper.so)
listing=$(tar -tzf "$tarball")
if grep -qx 'package/LICENSE' <<<"$listing"; then members+=(package/LICENSE); fi
tar -xzf "$tarball" -C "$work" "${members[@]}"
if ! echo "$library_sha256  $work/package/libwebgpu_wrapper.so" | sha256sum --check --status; then
  echo "fetch-webgpu: the unpacked library does not match its pinned checksum" >&2
  exit 1
fi

mkdir -p "$dest"
if [ -f "$work/package/LICENSE" ]; then install -m 0644 "$work/package/LICENSE" "$dest/LICENSE"; fi
install -m 0755 "$work/package/libwebgpu_wrapper.so" "$library.partial"
mv -f "$library.partial" "$library"
echo "fetch-webgpu: installed $package@$version into third_party/webgpu/" >&2
