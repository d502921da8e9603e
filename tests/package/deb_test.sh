#!/usr/bin/env bash
# Builds the Debian packages with cpack in the build folder given as $1, then checks what each
# declares and holds, runs the packaged programs from unpacked copies, rates the service's unit
# with `systemd-analyze security --offline`, and installs both packages with dpkg -i into a
# copy-on-write copy of this machine's root (an overlay in a mount namespace of its own, so
# nothing of the machine changes). Exits 77 (skipped) after every other check when that copy
# cannot be made here (not root, or no overlay mounts).
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
tool=$(ls "$work"/out/calorimon_*.deb)
server=""
if [ -x "$build/calorimon-server" ]; then
  server=$(ls "$work"/out/calorimon-server_*.deb)
fi

# --- What each package declares.
depends=$(dpkg-deb -f "$tool" Depends)
for dep in libcurl libvulkan1 libfmt ca-certificates; do
  grep -q "$dep" <<<"$depends" || fail "calorimon Depends lacks $dep: $depends"
done
for dep in sqlite pq boost; do
  grep -q "$dep" <<<"$depends" && fail "calorimon Depends names $dep: $depends"
done
echo "calorimon Depends: $depends"
[ "$(dpkg-deb -f "$tool" Description | head -n1)" = \
  "measure CPU and GPU temperatures under load and compare cooling" ] || fail "calorimon summary"
if [ -n "$server" ]; then
  server_depends=$(dpkg-deb -f "$server" Depends)
  for dep in libsqlite3 libpq; do
    grep -q "$dep" <<<"$server_depends" || fail "calorimon-server Depends lacks $dep: $server_depends"
  done
  for dep in vulkan webgpu curl; do
    grep -q "$dep" <<<"$server_depends" && fail "calorimon-server Depends names $dep: $server_depends"
  done
  echo "calorimon-server Depends: $server_depends"
  [ "$(dpkg-deb -f "$server" Description | head -n1)" = \
    "result service of Calorimon, the cooling comparison tool" ] || fail "calorimon-server summary"
  [ "$(dpkg-deb -f "$server" Version)" = "$(dpkg-deb -f "$tool" Version)" ] || fail "versions differ"
  [ "$(dpkg-deb -I "$server" conffiles)" = /etc/default/calorimon-server ] ||
    fail "conffiles: $(dpkg-deb -I "$server" conffiles)"
  for script in postinst prerm postrm; do
    grep -q 'deb-systemd-' <<<"$(dpkg-deb -I "$server" "$script")" ||
      fail "no $script enabling the unit"
  done
fi

# --- What each package holds, and nothing of the other.
contents() { dpkg-deb --contents "$1" | awk '{ print $1 " " $6 }'; }
contents "$tool" >"$work/tool.list"
for path in ./usr/bin/calorimon ./usr/lib/calorimon/libwebgpu_wrapper.so \
    ./usr/share/man/man1/calorimon.1.gz ./usr/share/doc/calorimon/THIRD_PARTY_NOTICES; do
  grep -q " $path\$" "$work/tool.list" || fail "calorimon lacks $path"
done
grep -q 'calorimon-server\|systemd' "$work/tool.list" && fail "calorimon holds the service's files"
if [ -n "$server" ]; then
  contents "$server" >"$work/server.list"
  for path in ./usr/bin/calorimon-server ./usr/share/man/man8/calorimon-server.8.gz \
      ./lib/systemd/system/calorimon-server.service; do
    grep -q "^-rw-r--r-- $path\$\|^-rwxr-xr-x $path\$" "$work/server.list" || fail "calorimon-server lacks $path"
  done
  grep -q '^-rw------- ./etc/default/calorimon-server$' "$work/server.list" ||
    fail "no /etc/default/calorimon-server readable by root only"
  grep -q 'webgpu\|bin/calorimon$' "$work/server.list" && fail "calorimon-server holds the tool's files"
fi

# --- The unpacked programs and their manual pages.
dpkg-deb -x "$tool" "$work/root"
bin="$work/root/usr/bin/calorimon"
grep -q 'RUNPATH.*\$ORIGIN/../lib/calorimon' <<<"$(readelf -d "$bin")" || fail "no RUNPATH to lib/calorimon"
man_warnings() { zcat "$1" | LC_ALL=C.UTF-8 groff -man -ww -z 2>&1; }
page="$work/root/usr/share/man/man1/calorimon.1.gz"
# The page's text with its options as typed. Read whole first: grep -q stops reading at its first
# match, and under pipefail the writer it leaves behind would fail the pipe.
page_text() { zcat "$1" | sed 's/\\-/-/g'; }
page_words=$(page_text "$page")
grep -q 'duration' <<<"$page_words" || fail "the manual page lacks the options"
[ -z "$(man_warnings "$page")" ] || fail "calorimon.1: $(man_warnings "$page")"
# Every option of --help is in the page.
for option in $("$bin" --help | grep -o -- '--[a-z-]*' | sort -u); do
  grep -q -- "$option" <<<"$page_words" || fail "calorimon.1 lacks $option"
done
version=$("$bin" --version)
[ "$version" = "calorimon $(dpkg-deb -f "$tool" Version)" ] || fail "version: $version"
# The packaged binary loads the packaged library: with no adapter set up it still names it.
"$bin" --detect-only --lang en >/dev/null || fail "--detect-only failed"
echo "package ok: $(basename "$tool")"

if [ -n "$server" ]; then
  dpkg-deb -x "$server" "$work/root"
  server_bin="$work/root/usr/bin/calorimon-server"
  "$server_bin" --help >"$work/server-help.txt" || fail "calorimon-server --help failed"
  server_version=$("$server_bin" --version)
  [ "$server_version" = "calorimon-server $(dpkg-deb -f "$server" Version)" ] ||
    fail "calorimon-server version: $server_version"
  page="$work/root/usr/share/man/man8/calorimon-server.8.gz"
  [ -z "$(man_warnings "$page")" ] || fail "calorimon-server.8: $(man_warnings "$page")"
  page_words=$(page_text "$page")
  for option in $(grep -o -- '--[a-z-]*' "$work/server-help.txt" | sort -u); do
    grep -q -- "$option" <<<"$page_words" || fail "calorimon-server.8 lacks $option"
  done

  # The unit as packaged: read without complaint, and its exposure below 2.0.
  unit="$work/root/lib/systemd/system/calorimon-server.service"
  systemd-analyze security --offline=true --no-pager "$unit" >"$work/security.txt" 2>"$work/security.err" ||
    fail "systemd-analyze security: $(cat "$work/security.err")"
  [ ! -s "$work/security.err" ] || fail "the unit has faults: $(cat "$work/security.err")"
  exposure=$(sed -n 's/.*Overall exposure level for [^:]*: \([0-9.]*\).*/\1/p' "$work/security.txt")
  [ -n "$exposure" ] || fail "no exposure figure: $(tail -n 3 "$work/security.txt")"
  echo "calorimon-server.service overall exposure: $exposure"
  awk -v e="$exposure" 'BEGIN { exit !(e < 2.0) }' || fail "exposure $exposure is 2.0 or more"
  echo "package ok: $(basename "$server")"
fi

# --- dpkg -i, -r and -P in a copy-on-write copy of this machine's root.
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: installing with dpkg -i needs root for the copy of the root"
  exit 77
fi
if ! unshare --mount true 2>/dev/null; then
  echo "SKIP: no mount namespace here: the packages were not installed with dpkg -i"
  exit 77
fi
cp "$tool" "$work/tool.deb"
[ -z "$server" ] || cp "$server" "$work/server.deb"
mkdir -p "$work/upper" "$work/scratch" "$work/merged"
# Runs in the copy: what follows is checked there, and the copy goes with the namespace.
cat >"$work/in-root.sh" <<'EOF'
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
debs=(/calorimon-test/tool.deb)
[ -f /calorimon-test/server.deb ] && debs+=(/calorimon-test/server.deb)
dpkg -i "${debs[@]}" >/calorimon-test/dpkg.log 2>&1 || { cat /calorimon-test/dpkg.log; fail "dpkg -i"; }
[ "$(dpkg-query -W -f='${Status}' calorimon)" = "install ok installed" ] || fail "calorimon not installed"
tool_version="calorimon $(dpkg-query -W -f='${Version}' calorimon)"
[ "$(calorimon --version)" = "$tool_version" ] || fail "installed calorimon --version: $(calorimon --version)"
[ -f /calorimon-test/server.deb ] || exit 0
[ "$(dpkg-query -W -f='${Status}' calorimon-server)" = "install ok installed" ] ||
  fail "calorimon-server not installed"
calorimon-server --help >/dev/null || fail "installed calorimon-server does not run"
server_version="calorimon-server $(dpkg-query -W -f='${Version}' calorimon-server)"
[ "$(calorimon-server -V)" = "$server_version" ] ||
  fail "installed calorimon-server -V: $(calorimon-server -V)"
wants=/etc/systemd/system/multi-user.target.wants/calorimon-server.service
[ "$(readlink "$wants")" = /lib/systemd/system/calorimon-server.service ] ||
  fail "the unit is not enabled at boot"
[ "$(stat -c %a /etc/default/calorimon-server)" = 600 ] || fail "settings file mode"
mask=/etc/systemd/system/calorimon-server.service
dpkg -r calorimon-server >>/calorimon-test/dpkg.log 2>&1 || fail "dpkg -r"
[ "$(readlink "$mask")" = /dev/null ] || fail "the unit is not masked after removal"
[ -f /etc/default/calorimon-server ] || fail "the settings went with the removal"
dpkg -P calorimon-server >>/calorimon-test/dpkg.log 2>&1 || fail "dpkg -P"
[ ! -L "$wants" ] && [ ! -L "$mask" ] || fail "the unit is still enabled or masked after purge"
[ ! -e /etc/default/calorimon-server ] || fail "the settings stay after purge"
dpkg -r calorimon >>/calorimon-test/dpkg.log 2>&1 || fail "dpkg -r calorimon"
echo "installed and enabled at boot, removed (unit masked) and purged in a copy of the root"
EOF
status=0
unshare --mount --propagation private bash -c '
  set -e
  work=$1
  mount -t overlay overlay -o "lowerdir=/,upperdir=$work/upper,workdir=$work/scratch" "$work/merged" ||
    exit 77
  mount --rbind /dev "$work/merged/dev"
  mount -t proc proc "$work/merged/proc"
  mkdir -p "$work/merged/calorimon-test"
  mount --bind "$work" "$work/merged/calorimon-test"
  chroot "$work/merged" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin bash /calorimon-test/in-root.sh
' unshare-root "$work" || status=$?
if [ "$status" -eq 77 ]; then
  echo "SKIP: no overlay copy of the root here: the packages were not installed with dpkg -i"
fi
exit "$status"
