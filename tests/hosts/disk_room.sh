#!/usr/bin/env bash
# The room on the disk that a test run asks for: all of it on a first run,
# less for each root and Wine prefix already made; and a run given less room
# than it needs stops before it builds or makes anything, saying how much it
# needs. Stand-in build folders, and a stand-in df, in a folder of its own.
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-room.XXXXXX")
trap 'rm -rf --one-file-system "$work"' EXIT
. "$top/tests/checks.sh"
. "$top/tools/host.sh"
host=$(host_debian_release) || { echo "not a Debian release of the table: nothing to check"; exit 77; }
read -ra table <<<"$(known_wines)"
other_release=
for wine in "${table[@]}"; do
  [ "$(wine_release "$wine")" = "$host" ] || other_release=$(wine_release "$wine")
done
needed() { space_needed_mb "$work/build" "$work/build/wine" "$@"; }
made() { mkdir -p "$work/build/wine$1" && touch "$work/build/wine$1/.vantrel-made"; }

mkdir -p "$work/build"
first=$(needed "${table[@]}")
host_only=$(needed host)
check "a first run needs more than one under the host's Wine alone ($first MB, $host_only MB)" [ "$first" -gt "$host_only" ]
mkdir "$work/build/debian-$other_release"
rooted=$(needed "${table[@]}")
check "a made root needs no room again ($first MB before, $rooted MB after)" [ "$rooted" -lt "$first" ]
made "${table[0]}-win32"
one_prefix=$(needed "${table[@]}")
check "nor does a made prefix ($rooted MB before, $one_prefix MB after)" [ "$one_prefix" -lt "$rooted" ]
# A prefix that a stopped run left half-made is made anew, so it counts.
mkdir -p "$work/build/wine${table[0]}-win64"
check "a half-made prefix still counts" [ "$(needed "${table[@]}")" = "$one_prefix" ]
for wine in "${table[@]}"; do made "$wine-win32"; made "$wine-win64"; done
later=$(needed "${table[@]}")
check "a later run needs least of all ($later MB)" [ "$later" -lt "$one_prefix" ]
check "and the same under one of its Wines" [ "$(needed "${table[0]}")" = "$later" ]

# The run itself, in a copy of the scripts with room for nothing: it stops at
# once, exit 2, saying what it has and needs, and builds nothing.
mkdir -p "$work/copy" "$work/bin"
cp -R "$top/tools" "$top/Makefile" "$work/copy/"
cat >"$work/bin/df" <<'EOF'
#!/bin/sh
echo 'Filesystem 1048576-blocks Used Available Capacity Mounted on'
echo 'stand-in 1000 990 10 99% /'
EOF
chmod +x "$work/bin/df"
# Under the host's Wine alone, so that a run that failed to stop would make no root.
said=$(cd "$work/copy" && PATH=$work/bin:$PATH VANTREL_WINES=host timeout 300 bash tools/run-tests.sh 2>&1); rc=$?
check "a run without room ends with exit 2 (it ended with $rc)" [ "$rc" = 2 ]
check "saying how much it has and needs" grep -q "build has 10 MB free, and this run needs about [0-9]* MB" <<<"$said"
check "before building anything" [ -z "$(ls -A "$work/copy/build" | grep -v '^\.lock$')" ]
[ "$failed" = 0 ] || printf 'The run said:\n%s\n' "$said"

checked
