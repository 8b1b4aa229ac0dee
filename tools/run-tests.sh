#!/usr/bin/env bash
# Runs every test: the core natively, then everything Windows under Wine on a
# private Xvfb server.
set -euo pipefail
cd "$(dirname "$0")/.."
export CTEST_OUTPUT_ON_FAILURE=1
export WINEPREFIX=${WINEPREFIX:-$PWD/build/wineprefix}

echo "== native tests"
ctest --test-dir build/native

echo "== Windows tests under Wine"
# Wine's desktop lives as long as its wineserver and stays on the display it
# was started on: prepare the prefix on the same display as the tests, and
# let the server end before that display goes.
bash tools/xvfb.sh bash -c '
  bash tools/wine.sh wineboot --init >/dev/null 2>&1
  status=0
  ctest --test-dir build/win || status=$?
  wineserver -w
  exit $status'
