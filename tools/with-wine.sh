#!/usr/bin/env bash
# Runs a command with the Wine of Debian release N (12: Wine 8, 13: Wine 10)
# as /usr/lib/wine: the host's own where the host is that release, otherwise
# the one in a root of that release (made by debian-root.sh when missing).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$here/tools/host.sh"
release=${1:?usage: with-wine.sh 12|13 COMMAND...}
shift
if [ "$release" = "$(host_debian_release)" ]; then
  exec "$@"
fi
root=$(bash "$here/tools/debian-root.sh" "$release")
exec bash "$here/tools/in-root.sh" "$root" "$@"
