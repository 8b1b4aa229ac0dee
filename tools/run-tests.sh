#!/usr/bin/env bash
# Runs every test: the core natively, then everything Windows under Wine on a
# private Xvfb server.
set -euo pipefail
cd "$(dirname "$0")/.."
export CTEST_OUTPUT_ON_FAILURE=1

echo "== native tests"
ctest --test-dir build/native

echo "== Windows tests under Wine"
bash tools/wine.sh wineboot --init >/dev/null 2>&1 || true
bash tools/xvfb.sh ctest --test-dir build/win
