#!/usr/bin/env bash
# Runs the README's commands as a newcomer would, in a brand-new minimal Debian 12 root:
# debootstrap (minbase, plus git and ca-certificates only), a clone of this checkout in it, then
#   1. `bash scripts/run.sh --help` with the npm registry unreachable,
#   2. `bash scripts/test.sh` as root (this installs the packages),
#   3. `bash scripts/test.sh` as a non-root user without sudo, in a clone of its own.
# Prints how long each took, the disk the root takes and the packages installed.
# Usage (as root, with debootstrap installed): tests/fresh/check.sh DIR [MIRROR [SECURITY_MIRROR]]
# The mirrors default to those the machine's own apt sources give for bookworm and
# bookworm-security. Not part of the normal suite: it takes about an hour and several GB.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
root=${1:?usage: check.sh DIR [MIRROR [SECURITY_MIRROR]]}

# Prints the first URI the machine's apt sources give for the suite, one-line or deb822 form.
apt_uri() {
  local suite=$1 file
  {
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      [ -r "$file" ] || continue
      awk -v s="$suite" '$1 == "deb" { i = 2; if ($i ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
                         if ($(i + 1) == s) print $i }' "$file"
    done
    for file in /etc/apt/sources.list.d/*.sources; do
      [ -r "$file" ] || continue
      awk -v s="$suite" 'BEGIN { RS = ""; FS = "\n" }
        { uris = ""; suites = ""; types = ""; off = 0
          for (i = 1; i <= NF; i++) {
            if ($i ~ /^URIs:/) { sub(/^URIs:[ \t]*/, "", $i); uris = $i }
            if ($i ~ /^Suites:/) { sub(/^Suites:[ \t]*/, "", $i); suites = " " $i " " }
            if ($i ~ /^Types:/) { types = " " $i " " }
            if ($i ~ /^Enabled:[ \t]*no/) { off = 1 }
          }
          if (!off && types ~ / deb / && index(suites, " " s " ")) { split(uris, u, " "); print u[1] } }' "$file"
    done
  } | head -n 1
}
mirror=${2:-$(apt_uri bookworm)}
security=${3:-$(apt_uri bookworm-security)}
[ -n "$mirror" ] || { echo "check.sh: no bookworm mirror in the apt sources; name one" >&2; exit 1; }
[ -n "$security" ] || { echo "check.sh: no bookworm-security mirror in the apt sources; name one" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || { echo "check.sh: needs root (debootstrap, chroot, mounts)" >&2; exit 1; }
command -v debootstrap >/dev/null || { echo "check.sh: needs debootstrap" >&2; exit 1; }

mounted=()
cleanup() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" || true; done
}
trap cleanup EXIT
bind() { mkdir -p "$root$1"; mount "$@" "$root$1" && mounted+=("$root$1"); }
# Node.js reads its own certificate list; the system's, with the network's authorities, is added.
in_root() { chroot "$root" env -i HOME=/root TERM=dumb LANG=C.UTF-8 \
  NODE_EXTRA_CA_CERTS=/etc/ssl/certs/ca-certificates.crt \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"; }
packages() { in_root dpkg-query -W -f='${Status}\n' | grep -c 'install ok installed'; }
timed() { local start=$SECONDS; "$@"; echo "check: $((SECONDS - start)) s"; }

if [ ! -x "$root/usr/bin/git" ]; then
  debootstrap --variant=minbase --include=git,ca-certificates bookworm "$root" "$mirror"
  cat >"$root/etc/apt/sources.list" <<SOURCES
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb $security bookworm-security main
SOURCES
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"
# The network's own certificate authorities (a TLS-inspecting proxy's, say), as the machine has them:
# a new machine on this network would be given them too.
if compgen -G "/usr/local/share/ca-certificates/*.crt" >/dev/null; then
  mkdir -p "$root/usr/local/share/ca-certificates"
  cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
  chroot "$root" update-ca-certificates >/dev/null
fi
# No service starts inside the root (a chroot has no init of its own), as usual for chroots.
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod +x "$root/usr/sbin/policy-rc.d"
mount -t proc proc "$root/proc" && mounted+=("$root/proc")
bind /sys --rbind
bind /dev --rbind
bind /dev/shm -t tmpfs -o mode=1777
echo "check: $(packages) packages in the new root"

rm -rf "$root/root/calorimon" "$root/root/offline"
git clone -q "$here" "$root/root/calorimon"
git clone -q "$here" "$root/root/offline"

echo "check: run.sh --help with the npm registry unreachable"
timed in_root env npm_config_registry=http://127.0.0.1:9/ \
  bash -c 'cd /root/offline && bash scripts/run.sh --help'
echo "check: test.sh as root"
timed in_root bash -c 'cd /root/calorimon && bash scripts/test.sh'
echo "check: $(packages) packages installed; the root takes $(du -sh "$root" | cut -f1)"

in_root id newcomer >/dev/null 2>&1 || in_root useradd -m newcomer
rm -rf "$root/home/newcomer/calorimon"
git clone -q "$here" "$root/home/newcomer/calorimon"
in_root chown -R newcomer: /home/newcomer/calorimon
echo "check: test.sh as a user without sudo"
timed in_root runuser -u newcomer -- env HOME=/home/newcomer \
  bash -c 'cd ~/calorimon && bash scripts/test.sh'
echo "check: done"
