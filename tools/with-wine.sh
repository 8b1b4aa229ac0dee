#!/usr/bin/env bash
# Runs a command with the Wine of Debian release N (12: Wine 8, 13: Wine 10)
# as /usr/lib/wine: the host's own where the host is that release, otherwise
# the one in a root of that release (made by debian-root.sh when missing,
# and held by its shared lock while the command runs). `with-wine.sh host`
# takes the host's own Wine whatever the host is. Either way the command
# gets the same environment (wine_env in tools/host.sh).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$here/tools/host.sh"
release=${1:?usage: with-wine.sh 12|13|host COMMAND...}
shift
if [ "$release" = host ] || [ "$release" = "$(host_debian_release || true)" ]; then
  wine_env
  exec env -i "${WINE_ENV[@]}" "$@"
fi
exec bash "$here/tools/debian-root.sh" "$release" --run "$@"
