#!/usr/bin/env bash
# `make bench`: the password core natively, then the real Vantrel11.exe under
# Wine on a private Xvfb server, timed from a press of Generate until its
# output area holds the end state, against the naive output area it started
# with. Benchmarks report; they fail only when the program does the wrong thing.
# Extra arguments go to the GUI benchmark (--presses N, --no-baseline).
# The Windows side runs the 32-bit release where this host runs 32-bit
# programs and the 64-bit flavour otherwise. NATIVE and WIN name other build
# folders than build/native and the flavour's own.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/host.sh
choose_flavours
export VANTREL_WINE_ARCH=${FLAVOURS%% *}
native=${NATIVE:-build/native}
win=${WIN:-$(flavour_dir "$VANTREL_WINE_ARCH")}

echo "== core: GeneratePasswords natively ($native/tests/bench/vantrel_core_bench)"
"$native/tests/bench/vantrel_core_bench"

echo
echo "== Vantrel11.exe, flavour $VANTREL_WINE_ARCH, under Wine ($win/tests/bench/gui/vantrel_gui_bench.exe)"
[ -z "$NO_WIN32" ] || echo "   (the 32-bit release is not benchmarked: $NO_WIN32)"
# A prefix of its own: tests running in the shared one would share its
# wineserver and disturb the timings.
export WINEPREFIX=${WINEPREFIX:-$PWD/build/bench-$VANTREL_WINE_ARCH}
# As on Russian Windows, which the program is made for, when the locale exists.
if have_ru_locale; then export LANG=ru_RU.UTF-8; fi
# Wine starts and ends inside the one Xvfb session: a wineserver left from an
# earlier session would still hold a desktop on a display that is gone.
bash tools/wine.sh wineserver -w 2>/dev/null || true
bash tools/xvfb.sh bash -c '
  bench=$1 exe=$(bash tools/wine.sh winepath -w "$2")
  shift 2
  status=0
  bash tools/wine.sh "$bench" "$exe" "$@" || status=$?
  bash tools/wine.sh wineserver -w
  exit $status' _ "$win/tests/bench/gui/vantrel_gui_bench.exe" "$PWD/$win/Vantrel11.exe" "$@"
