#!/usr/bin/env bash
# Makes a Wine prefix just made share Wine's own programs, libraries, code
# pages and fonts with a prefix made beside it, as hard links: the prefixes
# of one Wine and flavour (plain, and one per screen resolution) each hold
# the same 600-800 MB of them, and `make test` makes sixteen prefixes.
#
#   share-prefix.sh PREFIX CANDIDATE...
#
# PREFIX shares with the first CANDIDATE whose making ended (.vantrel-made)
# under the same Wine (Wine's .update-timestamp: the same setup data). Only
# files of the same name and contents are linked, only in Wine's folders
# (windows, Program Files) and only of the kinds that nothing writes once
# Wine installed them; the registry, .ini files and the users' folders stay
# each prefix's own. Wine rewrites its files in place
# only when another Wine updates the prefix, and then with the same contents
# for every prefix of that Wine.
set -euo pipefail
prefix=${1:?usage: share-prefix.sh PREFIX CANDIDATE...}
shift
wine_files='\.(dll|exe|drv|sys|ocx|cpl|acm|ax|ds|tlb|com|nls|fon|ttf|icm|msstyles)$'
stamp=$(cat "$prefix/.update-timestamp" 2>/dev/null) || exit 0
for candidate in "$@"; do
  [ "$candidate" != "$prefix" ] && [ -f "$candidate/.vantrel-made" ] || continue
  [ "$(cat "$candidate/.update-timestamp" 2>/dev/null)" = "$stamp" ] || continue
  folders=()
  for folder in windows 'Program Files' 'Program Files (x86)'; do
    for side in "$candidate" "$prefix"; do
      [ ! -d "$side/drive_c/$folder" ] || folders+=("$side/drive_c/$folder")
    done
  done
  [ "${#folders[@]}" = 0 ] ||
    hardlink --quiet --content --respect-name --maximize --include "$wine_files" "${folders[@]}"
  exit 0
done
