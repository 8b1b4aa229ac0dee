#!/usr/bin/env bash
# Making the root of the other Debian release (tools/debian-root.sh) stops
# with a message that says what to do, and leaves nothing a later run would
# trust: for somebody who is not root, a mirror that does not answer, and a
# disk without room; a half-made root of a stopped run is removed, and a
# root made for another package list is not used. Each case stops before
# anything is downloaded. Runs as root (as `make test` does).
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
passed=0 failed=0
check() {  # name, then the command that must succeed
  local name=$1; shift
  if "$@"; then passed=$((passed + 1)); else echo "FAILED: $name"; failed=$((failed + 1)); fi
}
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
chmod 755 "$tmp"
make_root() {  # runs debian-root.sh 13 with its roots in $tmp; output in $tmp/said
  VANTREL_ROOTS=$tmp "$@" bash "$top/tools/debian-root.sh" 13 >"$tmp/out" 2>"$tmp/said"
}
says() { grep -qF -- "$1" "$tmp/said"; }
printed_nothing() { [ ! -s "$tmp/out" ]; }
nothing_left() { [ -z "$(ls -A "$tmp" | grep -v '^\(out\|said\)$')" ]; }
refused() { ! make_root "$@"; }
unreachable=http://127.0.0.1:9/debian  # the discard port: nothing answers there

if [ "$(id -u)" != 0 ]; then
  echo "debian_root_refusals: run as root, as make test does"
  exit 1
fi

check "somebody else is refused" refused setpriv --reuid=65534 --regid=65534 --clear-groups env
check "and told to run as root or skip this Wine" says "needs root"
check "and told how to skip it" says "VANTREL_WINES="
check "and nothing is printed as a root" printed_nothing
check "and nothing is left" nothing_left

mkdir -p "$tmp/debian-13.making/usr"
check "a mirror that does not answer stops the making" refused env VANTREL_DEBIAN_MIRROR=$unreachable
check "and names the mirror" says "the mirror $unreachable does not answer for trixie"
check "and the half-made root of a stopped run is gone" nothing_left

mkdir -p "$tmp/debian-13"
echo "suite=trixie packages=an older list" >"$tmp/debian-13/.vantrel-root"
check "a root made for another package list is made anew" refused env VANTREL_DEBIAN_MIRROR=$unreachable
check "and is not printed as the root to use" printed_nothing
rm -rf "$tmp/debian-13"

# A disk with 1 MB free: the root needs gigabytes.
small=$tmp/small
mkdir "$small"
check "a disk without room stops the making" refused unshare --mount bash -c '
  mount -t tmpfs -o size=1m tmpfs "$1" && VANTREL_ROOTS=$1 exec "${@:2}"' _ "$small"
check "and says how much is needed and free" says "only 1 MB are free"
rmdir "$small"
check "and nothing is left" nothing_left

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
