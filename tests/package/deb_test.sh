#!/usr/bin/env bash
# Builds the Debian package with cpack in the build folder given as $1, then checks what it
# declares and holds, and runs the packaged binary from an unpacked copy.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/calorimon_*.deb)
fail() { echo "FAIL: $*" >&2; exit 1; }

depends=$(dpkg-deb -f "$deb" Depends)
for dep in libcurl libvulkan1 libfmt ca-certificates; do
  grep -q "$dep" <<<"$depends" || fail "Depends lacks $dep: $depends"
done

dpkg-deb -x "$deb" "$work/root"
bin="$work/root/usr/bin/calorimon"
lib="$work/root/usr/lib/calorimon/libwebgpu_wrapper.so"
man="$work/root/usr/share/man/man1/calorimon.1.gz"
[ -x "$bin" ] || fail "no usr/bin/calorimon"
[ -f "$lib" ] || fail "no usr/lib/calorimon/libwebgpu_wrapper.so"
[ -f "$work/root/usr/share/doc/calorimon/THIRD_PARTY_NOTICES" ] || fail "no notices"
readelf -d "$bin" | grep -q 'RUNPATH.*\$ORIGIN/../lib/calorimon' || fail "no RUNPATH to lib/calorimon"
zcat "$man" | grep -q 'duration' || fail "the manual page lacks the options"

version=$("$bin" --version)
[ "$version" = "calorimon $(dpkg-deb -f "$deb" Version)" ] || fail "version: $version"
# The packaged binary loads the packaged library: with no adapter set up it still names it.
"$bin" --detect-only --lang en >/dev/null || fail "--detect-only failed"
echo "package ok: $(basename "$deb")"
