#!/usr/bin/env bash
# `make bench`: the password core natively, then the real Vantrel11.exe under
# Wine on a private Xvfb server, timed from a press of Generate until its
# output area holds the end state, against the naive output area it started
# with, and beside the program built with its former Generate command
# (Vantrel11Former.exe, the clock-seeded source). Benchmarks report; they
# fail only when the program does the wrong thing.
# Extra arguments go to the GUI benchmark (--presses N, --no-baseline,
# --compare-only: only the program beside the former one).
# The Windows side runs the 32-bit release where this host runs 32-bit
# programs and the 64-bit flavour otherwise. NATIVE and WIN name other build
# folders than build/native and the flavour's own. VANTREL_BENCH_WINES lists
# the Debian releases whose Wine runs the Windows side, one after the other
# (12: Wine 8, 13: Wine 10, through tools/with-wine.sh; VANTREL_ROOTS as for
# the tests); without it, the host's own Wine. VANTREL_BENCH_NO_CORE=1 skips
# the core. The start-up of the program is timed against a bare window's;
# VANTREL_BENCH_BEFORE names another build of Vantrel11.exe to start beside
# them (an earlier commit's, say). Its Wine prefixes are build/bench-<flavour>
# and build/bench<release>-<flavour>; VANTREL_PREFIX names another stem. A
# WINEPREFIX of the caller's is the user's own, and left alone.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/host.sh
. tools/prefix.sh
choose_flavours
export VANTREL_WINE_ARCH=${FLAVOURS%% *}
native=${NATIVE:-build/native}
win=${WIN:-$(flavour_dir "$VANTREL_WINE_ARCH")}

if [ -z "${VANTREL_BENCH_NO_CORE:-}" ]; then
  echo "== core: GeneratePasswords natively ($native/tests/bench/vantrel_core_bench)"
  "$native/tests/bench/vantrel_core_bench"
fi

# As on Russian Windows, which the program is made for, when the locale exists.
if have_ru_locale; then export LANG=ru_RU.UTF-8; fi
# The GUI benchmark under one Wine: the command that runs it (the host's
# Wine, or tools/with-wine.sh with a release) and a name for its prefix.
gui_bench() {
  local wine=$1 prefix=$2
  shift 2
  echo
  echo "== Vantrel11.exe, flavour $VANTREL_WINE_ARCH, under $wine ($win/tests/bench/gui/vantrel_gui_bench.exe)"
  [ -z "$NO_WIN32" ] || echo "   (the 32-bit release is not benchmarked: $NO_WIN32)"
  # A prefix of its own: tests running in the shared one would share its
  # wineserver and disturb the timings.
  # Wine starts and ends inside the one Xvfb session: a wineserver left from an
  # earlier session would still hold a desktop on a display that is gone.
  "$@" env VANTREL_PREFIX="$prefix" bash -c '
    bash tools/wine.sh wineserver -w 2>/dev/null || true
    bash tools/xvfb.sh bash -c '"'"'
      bash tools/wine.sh prepare
      bench=$1 exe=$(bash tools/wine.sh winepath -w "$2") former=$(bash tools/wine.sh winepath -w "$3")
      startup=$4 bare=$(bash tools/wine.sh winepath -w "$5") before=$6
      shift 6
      status=0
      bash tools/wine.sh "$bench" "$exe" --former "$former" "$@" || status=$?
      echo
      bash tools/wine.sh "$startup" "$bare" "Vantrel11.exe=$exe" \
        ${before:+"Vantrel11.exe before=$(bash tools/wine.sh winepath -w "$before")"} || status=$?
      bash tools/wine.sh wineserver -w
      exit $status'"'"' _ "$@"' _ "$win/tests/bench/gui/vantrel_gui_bench.exe" "$PWD/$win/Vantrel11.exe" \
    "$PWD/$win/tests/bench/gui/Vantrel11Former.exe" "$win/tests/bench/gui/vantrel_startup_bench.exe" \
    "$PWD/$win/tests/bench/gui/vantrel_bare_window.exe" "${VANTREL_BENCH_BEFORE:+$(realpath "$VANTREL_BENCH_BEFORE")}" \
    "${bench_args[@]}"
}
bench_args=("$@")
if [ -z "${VANTREL_BENCH_WINES:-}" ]; then
  leave_user_prefix run-bench "${VANTREL_PREFIX:-$PWD/build/bench}-$VANTREL_WINE_ARCH"
  gui_bench "the host's Wine" "${VANTREL_PREFIX:-$PWD/build/bench}-$VANTREL_WINE_ARCH"
else
  leave_user_prefix run-bench "${VANTREL_PREFIX:-$PWD/build/bench}<release>-$VANTREL_WINE_ARCH"
  for release in $VANTREL_BENCH_WINES; do
    gui_bench "Debian $release's Wine" "${VANTREL_PREFIX:-$PWD/build/bench}$release-$VANTREL_WINE_ARCH" \
      bash tools/with-wine.sh "$release"
  done
fi
