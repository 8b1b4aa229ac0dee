#!/usr/bin/env bash
# Runs a command inside a Debian root made by debian-root.sh, as root: in a
# mount namespace of its own, with the host's /dev and /sys, a /proc and a
# PID namespace of its own (so that everything started in there ends with
# it, however the run is stopped), a /tmp of its own (so a Wine server in
# there never meets one of the host's) and this work folder at the same path
# as outside, so that build folders, ctest's files and Wine prefixes name the
# same paths in and out; a build folder that is a link out of the work
# folder is there at its own path too. The command runs in the folder it was
# started from, which must be one of those. It gets the same environment as
# the host's Wine (wine_env in tools/host.sh).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$here/tools/host.sh"
. "$here/tools/stop.sh"
root=$(cd "${1:?usage: in-root.sh ROOT COMMAND...}" && pwd)
shift
HOME=/root wine_env
binds=("$here")
if [ -L "$here/build" ]; then
  build=$(realpath -e "$here/build")
  [[ $build/ = "$here"/* ]] || binds+=("$build")
fi
# The command runs where it was started, which must be in a folder the root
# shares: a folder of the same name in the root is another folder.
shared=
for folder in "${binds[@]}"; do
  [[ $PWD/ != "$folder"/* ]] || shared=1
done
if [ -z "$shared" ]; then
  echo "in-root.sh: $PWD is not inside the root, so nothing was run (start it in $here)" >&2
  exit 1
fi
# unshare heeds neither INT nor TERM: a stop of this script kills it, and
# with it its PID namespace and all that runs there. It keeps the standard
# input, which a command started in the background would lose.
unshare --mount --propagation private --pid --fork --kill-child bash -c '
  set -e
  root=$1 binds=$2; shift 2
  mount -t proc proc "$root/proc"
  mount --rbind /dev "$root/dev"
  mount --rbind /sys "$root/sys"
  mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
  while IFS= read -r folder; do
    mkdir -p "$root$folder"
    mount --rbind "$folder" "$root$folder"
  done <<<"$binds"
  exec chroot "$root" /usr/bin/env -i "$@"
' _ "$root" "$(printf '%s\n' "${binds[@]}")" "${WINE_ENV[@]}" bash -c '
  cd "$1" || { echo "in-root.sh: $1 is not inside the root, so nothing was run" >&2; exit 1; }
  shift
  exec "$@"' _ "$PWD" "$@" <&0 &
namespaces=$!
end_namespaces() { kill -KILL "$namespaces" 2>/dev/null; wait "$namespaces"; }
on_stop end_namespaces
wait "$namespaces"
