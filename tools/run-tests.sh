#!/usr/bin/env bash
# Builds and runs every test: the core natively, then each Windows flavour
# with all its tests, run under Wine on a private Xvfb server where this host
# runs that flavour, then the likeness of the two flavours and last two
# builds of the release that must be identical. Every flavour is built, so a
# compile error in either fails the run on any host.
#
# build/tested.txt records what ran on which sources (tools/test-record.py);
# it is rewritten after every part, so it stands however the run ends, and
# `make dist` copies it into the release.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/host.sh
export CTEST_OUTPUT_ON_FAILURE=1

choose_flavours
parts=(native win32 win64 'flavours alike' 'reproducible build')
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
  "${MAKE:-make}" --no-print-directory -o deps "$1"
}
runs_here() { [[ " $FLAVOURS " = *" $1 "* ]]; }

record native 'not finished'

echo "== native: build and tests"
if ! build native; then
  record native 'failed: its build failed'
elif ctest --output-on-failure --test-dir build/native; then
  record native passed
else
  record native failed
fi

echo "== Windows flavours to test: $FLAVOURS"
[ -z "$NO_WIN32" ] || echo "== win32 (i686) built with its tests but left out: $NO_WIN32"
built=()
for flavour in win32 win64; do
  dir=$(flavour_dir "$flavour")
  echo "== $flavour: build ($dir)"
  record "$flavour" 'not finished'
  if ! build "${dir#build/}"; then  # the Makefile names the target after the folder
    record "$flavour" 'failed: its build failed'
    continue
  fi
  built+=("$flavour")
  if ! runs_here "$flavour"; then
    record "$flavour" "left out: $NO_WIN32"
    continue
  fi
  echo "== $flavour: tests under Wine"
  start=$SECONDS
  # Wine's desktop lives as long as its wineserver and stays on the display it
  # was started on: prepare the prefix on the same display as the tests, and
  # let the server end before that display goes.
  # A WINEPREFIX given from outside (for a second run beside this one) is
  # the stem of the two flavours' prefixes.
  if VANTREL_WINE_ARCH=$flavour WINEPREFIX=${WINEPREFIX:-$PWD/build/wine}-$flavour \
     bash tools/xvfb.sh bash -c '
       bash tools/wine.sh wineboot --init >/dev/null 2>&1
       status=0
       ctest --output-on-failure --test-dir "$1" || status=$?
       bash tools/wine.sh wineserver -w
       exit $status' _ "$dir"; then
    record "$flavour" passed
  else
    record "$flavour" failed
  fi
  echo "== $flavour: ${result[$flavour]} in $((SECONDS - start)) s"
done

echo "== the two flavours are one program"
record 'flavours alike' 'not finished'
if [ "${#built[@]}" != 2 ]; then
  record 'flavours alike' 'not run: a flavour did not build'
elif bash tests/hosts/flavours_alike.sh build/win/Vantrel11.exe build/win64/Vantrel11.exe; then
  record 'flavours alike' passed
else
  record 'flavours alike' failed
fi

# Building needs no 32-bit host, so the release itself is checked everywhere.
echo "== reproducible build: win32, built twice"
start=$SECONDS
record 'reproducible build' 'not finished'
if bash tests/release/reproducible.sh win32; then
  record 'reproducible build' passed
else
  record 'reproducible build' failed
fi
echo "== reproducible build: ${result['reproducible build']} in $((SECONDS - start)) s"

echo "== build/tested.txt"
cat build/tested.txt
exit $status
