#!/usr/bin/env bash
# `make bench`: the password core natively, then the real Vantrel11.exe under
# Wine on a private Xvfb server, timed from a press of Generate until its
# output area holds the end state, against the naive output area it started
# with. Benchmarks report; they fail only when the program does the wrong thing.
# Extra arguments go to the GUI benchmark (--presses N, --no-baseline);
# NATIVE and WIN name other build folders than build/native and build/win.
set -euo pipefail
cd "$(dirname "$0")/.."
native=${NATIVE:-build/native}
win=${WIN:-build/win}

echo "== core: GeneratePasswords natively ($native/tests/bench/vantrel_core_bench)"
"$native/tests/bench/vantrel_core_bench"

echo
echo "== Vantrel11.exe under Wine ($win/tests/bench/gui/vantrel_gui_bench.exe)"
# A prefix of its own: tests running in the shared one would share its
# wineserver and disturb the timings.
export WINEPREFIX=${WINEPREFIX:-$PWD/build/bench-prefix}
# As on Russian Windows, which the program is made for, when the locale exists.
if locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$'; then export LANG=ru_RU.UTF-8; fi
# Wine starts and ends inside the one Xvfb session: a wineserver left from an
# earlier session would still hold a desktop on a display that is gone.
wineserver -w 2>/dev/null || true
bash tools/xvfb.sh bash -c '
  bench=$1 exe=$(bash tools/wine.sh winepath -w "$2")
  shift 2
  status=0
  bash tools/wine.sh "$bench" "$exe" "$@" || status=$?
  wineserver -w
  exit $status' _ "$win/tests/bench/gui/vantrel_gui_bench.exe" "$PWD/$win/Vantrel11.exe" "$@"
