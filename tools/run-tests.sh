#!/usr/bin/env bash
# Runs every test: the core natively, then everything Windows under Wine on a
# private Xvfb server, once for each flavour this host runs, and last two
# builds of the release that must be identical.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/host.sh
export CTEST_OUTPUT_ON_FAILURE=1

echo "== native tests"
ctest --test-dir build/native

echo "== the two flavours are one program"
bash tests/hosts/flavours_alike.sh build/win/Vantrel11.exe build/win64/Vantrel11.exe

choose_flavours
echo "== Windows flavours to test: $FLAVOURS"
[ -z "$NO_WIN32" ] || echo "== win32 (i686) left out: $NO_WIN32"

status=0
for flavour in $FLAVOURS; do
  echo "== Windows tests under Wine: $flavour ($(flavour_dir "$flavour"))"
  start=$SECONDS
  # Wine's desktop lives as long as its wineserver and stays on the display it
  # was started on: prepare the prefix on the same display as the tests, and
  # let the server end before that display goes.
  # A WINEPREFIX given from outside (for a second run beside this one) is
  # the stem of the two flavours' prefixes.
  VANTREL_WINE_ARCH=$flavour WINEPREFIX=${WINEPREFIX:-$PWD/build/wine}-$flavour \
  bash tools/xvfb.sh bash -c '
    bash tools/wine.sh wineboot --init >/dev/null 2>&1
    status=0
    ctest --test-dir "$1" || status=$?
    bash tools/wine.sh wineserver -w
    exit $status' _ "$(flavour_dir "$flavour")" || status=1
  echo "== $flavour: $([ $status = 0 ] && echo passed || echo FAILED so far) in $((SECONDS - start)) s"
done
echo "== Windows flavours tested: $FLAVOURS${NO_WIN32:+ (win32 left out: $NO_WIN32)}"

# Building needs no 32-bit host, so the release itself is checked everywhere.
echo "== reproducible build: win32, built twice"
start=$SECONDS
bash tests/release/reproducible.sh win32 || status=1
echo "== reproducible build: $([ $status = 0 ] && echo passed || echo FAILED so far) in $((SECONDS - start)) s"
exit $status
