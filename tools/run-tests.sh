#!/usr/bin/env bash
# Builds and runs every test: the core natively, then each Windows flavour
# with all its tests, run under each Wine (Debian 12's Wine 8 and Debian 13's
# Wine 10) on a private Xvfb server: natively, or the 32-bit release through
# qemu-i386 where the kernel runs no 32-bit code (tools/emulation.sh), then
# the likeness of the two flavours and last two builds of the release that
# must be identical. Every flavour is built, so a
# compile error in either fails the run on any host.
#
# build/tested.txt records what ran on which sources (tools/test-record.py);
# it is rewritten after every part, so it stands however the run ends, and
# `make dist` copies it into the release.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/host.sh
. tools/prefix.sh
. tools/stop.sh
export CTEST_OUTPUT_ON_FAILURE=1

# One run at a time in a build folder: a second waits for the first, saying
# so. (A run beside it needs a checkout of its own: git worktree.) build/ may
# be a link to a folder elsewhere; it is entered at its own path in a root.
# The lock is this run's alone: every command that starts what may outlive
# the run (Wine servers, Xvfb, the suites, a root's making) is given it
# closed ({lock}>&-), so that a run killed in a way no trap sees leaves no
# process holding it, and the next run starts at once and ends the Wine
# servers it left.
mkdir -p build
exec {lock}>>build/.lock
if ! flock -n "$lock"; then
  echo "run-tests: another run is using $PWD/build; waiting for it to end (or stop it, or use another checkout)"
  flock "$lock"
fi

# Long steps run as process groups of their own, waited for, so that a stop
# (INT, TERM, HUP) is heeded at once and ends each of them whole: the builds,
# ctest, Xvfb and the programs under Wine; a suite in a root ends with the
# root's PID namespace. The host's Wine servers of this run's own prefixes
# are ended too (wineserver -p puts the server in a session of its own).
child=
in_group() {
  setsid "$@" {lock}>&- &
  child=$!
  local status=0
  wait "$child" || status=$?
  child=
  return $status
}
end_group() {  # the process group led by $1
  kill -TERM -- -"$1" 2>/dev/null || return 0
  # Waits while the group lives (a root's making tidies up first); the bound
  # only keeps a process that heeds no TERM from hanging the stop.
  for _ in $(seq 600); do
    kill -0 -- -"$1" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL -- -"$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}
declare -A running=()  # the suites under way: their group's leader, and what they test
# The Wine prefixes are named <stem><Wine>-<flavour>; VANTREL_PREFIX is
# their stem. A WINEPREFIX of the caller's is the user's own: left alone.
prefix_stem=${VANTREL_PREFIX:-$PWD/build/wine}
leave_user_prefix run-tests "$prefix_stem<Wine>-<flavour>"
host_prefixes=()
end_host_wines() {
  local prefix other
  for prefix in "${host_prefixes[@]}"; do
    for other in "$prefix" "$prefix"-*; do
      is_project_prefix "$other" || continue
      VANTREL_WINE_ARCH=win64 VANTREL_PREFIX=$other bash tools/wine.sh wineserver -k 2>/dev/null {lock}>&- || true
    done
  done
}
stopped() {
  echo "run-tests: stopped by SIG$1; ending what this run started" >&2
  [ -z "$child" ] || end_group "$child"
  for suite in "${!running[@]}"; do end_group "$suite"; done
  end_host_wines
}
on_stop stopped

choose_flavours
# The Wines to test under, by version: 8 is Debian 12's, 10 is Debian 13's
# (the table in tools/host.sh). Each is the host's own where the host is that
# release, and otherwise comes from a root of that release made under build/
# (tools/debian-root.sh). VANTREL_WINES=8 (or 10) runs one only, for quick
# local runs; VANTREL_WINES=host runs under the host's own Wine alone, on any
# host.
read -ra wines <<<"${VANTREL_WINES:-$(known_wines)}"
host_release=$(host_debian_release || true)
for wine in "${wines[@]}"; do
  [ "$wine" = host ] && continue
  if ! wine_release "$wine" >/dev/null; then
    echo "run-tests: VANTREL_WINES names Wine $wine; known are $(known_wines) ($(supported_hosts)) and host" >&2
    exit 2
  fi
  if [ -z "$host_release" ]; then
    unsupported_host >&2
    exit 2
  fi
done

# A run that lacks room on the disk stops here, saying what it needs, and not
# in a build at its end that cannot write its files.
needed=$(space_needed_mb build "$prefix_stem" "${wines[@]}")
free=$(df -Pm build | awk 'NR == 2 { print $4 }')
echo "== disk: $free MB free for build/, this run needs about $needed MB"
if [ "$free" -lt "$needed" ]; then
  echo "run-tests: $PWD/build has $free MB free, and this run needs about $needed MB; free some room, or make build a link to a folder on another disk" >&2
  exit 2
fi

# Each Wine is set up first (its root made where needed), so that the record
# names the version each flavour ran under.
declare -A wine_name wine_broken wine_from
for wine in "${wines[@]}"; do
  if [ "$wine" = host ]; then
    release=host
    echo "== Wine host: this host's own"
  else
    release=$(wine_release "$wine")
    echo "== Wine $wine: Debian $release's, $( [ "$release" = "$host_release" ] && echo "this host's own" || echo "from a Debian $release root")"
  fi
  wine_from[$wine]=$release
  [ "$release" != host ] && [ "$release" != "$host_release" ] ||
    host_prefixes+=("$prefix_stem$wine-win32" "$prefix_stem$wine-win64")
  version=$(mktemp)
  if in_group bash tools/with-wine.sh "$release" "${VANTREL_WINE_LIB:-/usr/lib/wine}/wine64" --version >"$version"; then
    wine_name[$wine]=$(cat "$version")
  else
    wine_name[$wine]="Debian $release's Wine"
    wine_broken[$wine]="Debian $release's Wine could not be set up (see above)"
  fi
  rm -f "$version"
  echo "== Wine $wine: ${wine_name[$wine]}"
done

# One table says how each flavour runs under each Wine, decided once all
# the Wines are set up (a Debian 12 host takes qemu-i386 from the Debian 13
# root), printed here and kept in the record.
declare -A how said
echo "== how each flavour runs"
for flavour in win32 win64; do
  suite_plan "$flavour"
  how[$flavour]=$SUITE_RUN said[$flavour]=$SUITE_SAID
  for wine in "${wines[@]}"; do
    echo "==   $flavour under ${wine_name[$wine]}: $SUITE_SAID"
  done
done

parts=(native)
for wine in "${wines[@]}"; do
  for flavour in win32 win64; do parts+=("$flavour under ${wine_name[$wine]}"); done
done
parts+=('flavours alike' 'reproducible build')
declare -A result
for part in "${parts[@]}"; do result[$part]='not run'; done
status=0 again=()
record() {  # part, result: passed, failed[: why], left out: why, not run[: why]
  result[$1]=$2
  [[ $2 != failed* ]] || status=1
  local part args=()
  for part in "${parts[@]}"; do args+=("$part=${result[$part]}"); done
  python3 tools/test-record.py write --no-32bit "$NO_WIN32" "${again[@]}" build/tested.txt "${args[@]}"
  again=(--again)
}
build() {  # the Makefile's target for one build folder
  in_group "${MAKE:-make}" --no-print-directory -o deps "$1"
}
runs_here() { [ "${how[$1]}" != 'left out' ]; }
each_wine_part() {  # flavour, result: records it under every Wine
  local wine
  for wine in "${wines[@]}"; do record "$1 under ${wine_name[$wine]}" "$2"; done
}

record native 'not finished'

echo "== native: build and tests"
if ! build native; then
  record native 'failed: its build failed'
elif in_group ctest --no-tests=error --output-on-failure --test-dir build/native; then
  record native passed
else
  record native failed
fi

[ "${how[win32]}" != 'left out' ] || echo "== win32 (i686) built with its tests but left out: ${said[win32]}"
built=()
for flavour in win32 win64; do
  dir=$(flavour_dir "$flavour")
  echo "== $flavour: build ($dir)"
  if ! build "${dir#build/}"; then  # the Makefile names the target after the folder
    each_wine_part "$flavour" 'failed: its build failed'
    continue
  fi
  built+=("$flavour")
  runs_here "$flavour" || each_wine_part "$flavour" "left out: ${said[$flavour]}"
done

# The suites run two at a time (VANTREL_SUITES_AT_ONCE), the emulated ones
# first, as they take longest: each is a process group of its own, on a
# display, in prefixes and with a Wine server of its own, so that neither
# sees the other. Each one's output is kept in build/suites/ and shown whole
# when it ends.
#
# Wine's desktop lives as long as its wineserver and stays on the display it
# was started on: the prefix is prepared on the same display as the tests,
# and the server ends before that display goes. A server that a stopped run
# left behind (the host's Wine) is ended first, within a bound. One server
# stays up for the whole suite (-p): a test never starts its program and the
# inspector together on a server that is only just starting. Wine's services
# and desktop are started on it before the tests, without their output:
# started by a test, they would keep ctest's pipe open for as long as the
# server lives. VANTREL_PREFIX is the suite's prefix, and the stem of those
# that some tests make beside it; only the project's own are touched. An emulated suite runs whole in the emulation's
# namespace: Wine's 32-bit processes go to qemu-i386, everything else runs
# as it is.
suite_script='
  . tools/prefix.sh
  end_server() {  # the Wine server of one prefix, ended within a bound
    VANTREL_PREFIX=$1 bash tools/wine.sh wineserver -k 2>/dev/null || return 0
    echo "run-tests: ended the Wine server that a stopped run left in $1"
    timeout 60 env VANTREL_PREFIX="$1" bash tools/wine.sh wineserver -w ||
      { echo "run-tests: the Wine server of $1 did not end within 60 s" >&2; exit 1; }
  }
  for prefix in "$VANTREL_PREFIX" "$VANTREL_PREFIX"-*/; do
    ! is_project_prefix "$prefix" || end_server "${prefix%/}"
  done
  bash tools/wine.sh prepare
  bash tools/wine.sh wineserver -p
  bash tools/wine.sh wineboot >/dev/null 2>&1
  status=0
  ctest --no-tests=error --output-on-failure --test-dir "$1" ${VANTREL_CTEST_ARGS:-} || status=$?
  bash tools/wine.sh wineserver -k || true
  bash tools/wine.sh wineserver -w
  for other in "$VANTREL_PREFIX"-*/; do  # the prefixes that some tests make beside it
    ! is_project_prefix "$other" || VANTREL_PREFIX=${other%/} bash tools/wine.sh wineserver -w
  done
  exit $status'
queue=()
for order in emulated native; do
  for wine in "${wines[@]}"; do
    for flavour in "${built[@]}"; do
      [ "${how[$flavour]}" = "$order" ] || continue
      part="$flavour under ${wine_name[$wine]}"
      if [ -n "${wine_broken[$wine]:-}" ]; then
        record "$part" "failed: ${wine_broken[$wine]}"
        continue
      fi
      queue+=("$wine $flavour")
    done
  done
done
mkdir -p build/suites
declare -A began=()
start_suite() {  # wine flavour
  local wine=$1 flavour=$2 runner=()
  local part="$flavour under ${wine_name[$wine]}"
  [ "${how[$flavour]}" != emulated ] || runner=(bash tools/emulation.sh run)
  echo "== $part: tests started"
  record "$part" 'not finished'
  setsid "${runner[@]}" bash tools/with-wine.sh "${wine_from[$wine]}" env VANTREL_WINE_ARCH="$flavour" \
    VANTREL_PREFIX="$prefix_stem$wine-$flavour" \
    bash tools/xvfb.sh bash -c "$suite_script" _ "$(flavour_dir "$flavour")" \
    >"build/suites/wine$wine-$flavour.log" 2>&1 </dev/null {lock}>&- &
  running[$!]="$wine $flavour"
  began[$!]=$SECONDS
}
end_suite() {  # the leader's pid, its exit status
  local wine flavour manner=
  read -r wine flavour <<<"${running[$1]}"
  unset "running[$1]"
  local part="$flavour under ${wine_name[$wine]}"
  [ "${how[$flavour]}" != emulated ] || manner=", ${said[$flavour]}"
  if [ "$2" = 0 ]; then
    record "$part" "passed$manner"
  else
    record "$part" "failed$manner"
  fi
  echo "== $part: its output (build/suites/wine$wine-$flavour.log)"
  cat "build/suites/wine$wine-$flavour.log"
  echo "== $part: ${result[$part]} in $((SECONDS - began[$1])) s"
}
at_once=${VANTREL_SUITES_AT_ONCE:-2}
next=0
while [ "$next" -lt "${#queue[@]}" ] || [ "${#running[@]}" -gt 0 ]; do
  while [ "$next" -lt "${#queue[@]}" ] && [ "${#running[@]}" -lt "$at_once" ]; do
    start_suite ${queue[$next]}
    next=$((next + 1))
  done
  ended= ended_with=0
  wait -n -p ended "${!running[@]}" || ended_with=$?
  [ -z "$ended" ] || end_suite "$ended" "$ended_with"
done

echo "== the two flavours are one program"
record 'flavours alike' 'not finished'
if [ "${#built[@]}" != 2 ]; then
  record 'flavours alike' 'not run: a flavour did not build'
elif in_group bash tests/hosts/flavours_alike.sh build/win/Vantrel11.exe build/win64/Vantrel11.exe; then
  record 'flavours alike' passed
else
  record 'flavours alike' failed
fi

# Building needs no 32-bit host, so the release itself is checked everywhere.
echo "== reproducible build: win32, built twice"
start=$SECONDS
record 'reproducible build' 'not finished'
if in_group bash tests/release/reproducible.sh win32; then
  record 'reproducible build' passed
else
  record 'reproducible build' failed
fi
echo "== reproducible build: ${result['reproducible build']} in $((SECONDS - start)) s"

echo "== build/tested.txt"
cat build/tested.txt
exit $status
