#!/usr/bin/env bash
# Runs a command inside a Debian root made by debian-root.sh, as root: in a
# mount namespace of its own, with the host's /proc, /dev and /sys, a /tmp of
# its own (so a Wine server in there never meets one of the host's) and this
# work folder at the same path as outside, so that build folders, ctest's
# files and Wine prefixes name the same paths in and out.
# The command gets a clean environment but for what the tests are steered by.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
root=$(cd "${1:?usage: in-root.sh ROOT COMMAND...}" && pwd)
shift
keep=(PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=${LANG:-C.UTF-8})
while IFS= read -r name; do
  keep+=("$name=${!name}")
done < <(compgen -e | grep -E '^(VANTREL_|WINE|CTEST_|DISPLAY$|LC_ALL$|CI$|TZ$|SOURCE_DATE_EPOCH$)' || true)
exec unshare --mount --propagation private bash -c '
  set -e
  root=$1 work=$2; shift 2
  mount -t proc proc "$root/proc"
  mount --rbind /dev "$root/dev"
  mount --rbind /sys "$root/sys"
  mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
  mkdir -p "$root$work"
  mount --rbind "$work" "$root$work"
  exec chroot "$root" /usr/bin/env -i "$@"
' _ "$root" "$here" "${keep[@]}" bash -c 'cd "$1" 2>/dev/null || cd /; shift; exec "$@"' _ "$PWD" "$@"
