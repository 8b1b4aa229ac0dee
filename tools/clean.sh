#!/usr/bin/env bash
# Removes folders that may hold a Debian root (build/, a root, a half-made
# one) without ever reaching through a mount into the host: nothing mounted
# at or under a folder is touched (the folder is refused, with the command
# that unmounts it), the removal stays on the folder's own file system, and a
# folder whose lock (FOLDER.lock beside it, or .lock and *.lock inside it) a
# run holds is refused. A symbolic link is removed, not what it points to.
# Usage: clean.sh FOLDER...   (`make clean`: clean.sh build dist)
# Sourced, it defines remove_folder for debian-root.sh.
set -euo pipefail

# The mount points at or under an absolute path, one a line, as
# /proc/self/mountinfo has them with its escapes (\040 for a space) undone.
mounts_under() {
  local path=$1
  awk -v path="$path" '
    function unescape(s,   out, i, c) {
      out = ""
      for (i = 1; i <= length(s); i++) {
        c = substr(s, i, 1)
        if (c == "\\" && substr(s, i + 1, 3) ~ /^[0-7][0-7][0-7]$/) {
          out = out sprintf("%c", (substr(s, i + 1, 1) * 64) + (substr(s, i + 2, 1) * 8) + substr(s, i + 3, 1))
          i += 3
        } else out = out c
      }
      return out
    }
    { point = unescape($5)
      if (point == path || index(point, path "/") == 1 || path == "/") print point }
  ' /proc/self/mountinfo
}

# Removes one folder as above; says why and returns 1 where it will not.
remove_folder() {
  local folder=$1 real points lock
  if [ -L "$folder" ]; then
    rm -f "$folder"
    return 0
  fi
  [ -e "$folder" ] || return 0
  real=$(realpath -e "$folder")
  points=$(mounts_under "$real")
  if [ -n "$points" ]; then
    echo "clean: refusing to remove $folder: something is mounted under it:" >&2
    sed 's/^/  /' <<<"$points" >&2
    echo "clean: unmount it first with:" >&2
    # The outermost mounts alone: umount -R takes what lies under them.
    sort <<<"$points" | awk 'top == "" || index($0, top "/") != 1 { top = $0; print }' |
      while IFS= read -r point; do echo "  umount -R $(printf '%q' "$point")" >&2; done
    return 1
  fi
  for lock in "$real.lock" "$real/.lock" "$real"/*.lock; do
    [ -f "$lock" ] || continue
    if ! flock -n -x "$lock" true; then
      echo "clean: refusing to remove $folder: a run is using it (it holds $lock); let it end or stop it first" >&2
      return 1
    fi
  done
  rm -rf --one-file-system -- "$folder"
  if [ -e "$folder" ]; then
    echo "clean: $folder could not be removed whole (another file system inside it?)" >&2
    return 1
  fi
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  status=0
  for folder in "$@"; do
    remove_folder "$folder" || status=1
  done
  exit $status
fi
