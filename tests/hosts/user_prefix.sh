#!/usr/bin/env bash
# A Wine prefix of the user's, named by WINEPREFIX, comes out of every tool
# that runs Wine byte for byte as it went in: tools/wine.sh, `make run`
# (tools/run-app.sh, with a display and without one), the start of `make
# bench` (tools/run-bench.sh) and a ctest run by hand; each says once that
# it leaves it alone, and runs in a prefix of the project's instead. The
# tools make, make anew and remove only folders marked as the project's,
# and refuse any other. A copy of the scripts, stand-ins for Wine and Xvfb
# (tests/hosts/wine-standins.sh) and a stand-in user prefix, in a folder of
# the test's own.
set -u
# Nothing of the caller's choices reaches the tools: the test sets its own.
unset VANTREL_PREFIX VANTREL_WINE_ARCH VANTREL_WINE_DPI VANTREL_WINE_PLAIN_PREFIX VANTREL_FLAVOUR \
  VANTREL_BENCH_WINES VANTREL_BENCH_NO_CORE WINEPREFIX
top=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-user-prefix.XXXXXX")
. "$top/tests/checks.sh"
. "$top/tests/hosts/wine-standins.sh"
trap 'end_wine_standins "$work/wine"; rm -rf --one-file-system "$work"' EXIT
wine_standins "$work/wine"
export VANTREL_WINE_LIB=$work/wine/lib PATH=$work/wine/bin:$PATH
mkdir -p "$work/copy"
cp -R "$top/tools" "$top/Makefile" "$work/copy/"
copy=$work/copy

# The user's prefix: a file of theirs, and the registry Wine keeps.
user=$work/home/.wine
mkdir -p "$user/drive_c/users/someone/Documents" "$user/dosdevices"
printf 'do not lose me\n' >"$user/drive_c/users/someone/Documents/important.txt"
printf 'WINE REGISTRY Version 2\n[Software\\\\Their\\\\Program]\n"Setting"="theirs"\n' >"$user/system.reg"
printf 'WINE REGISTRY Version 2\n[Software\\\\Wine\\\\X11 Driver]\n"Decorated"="Y"\n' >"$user/user.reg"
ln -s ../drive_c "$user/dosdevices/c:"
# Every name, kind, size, mode, time and content under a folder.
listing() {
  (cd "$1" && find . -printf '%p %y %s %m %T@ %l\n' | sort &&
    find . -type f -exec sha256sum {} + | sort)
}
before=$(listing "$user")
unchanged() { [ "$(listing "$user")" = "$before" ]; }
ran_in() { [ -f "$work/wine/ran" ] && [ "$(tail -n 1 "$work/wine/ran")" = "$1" ]; }
said_once() { [ "$(grep -c "WINEPREFIX=$user is your own Wine prefix and is left as it is" <<<"$1")" = 1 ]; }
project_made() { [ -f "$1/.vantrel-prefix" ] && [ -f "$1/.vantrel-made" ] && [ -f "$1/user.reg" ]; }

# The case of the report: wine.sh with the user's prefix named.
said=$(cd "$copy" && WINEPREFIX=$user bash tools/wine.sh cmd /c exit 0 2>&1); rc=$?
check "wine.sh runs the program (exit $rc)" [ "$rc" = 0 ]
check "and leaves the user's prefix as it was" unchanged
check "it says so, once" said_once "$said"
check "the program ran in the project's prefix" ran_in "$copy/build/wine-win32"
check "which is made, marked and given its settings" project_made "$copy/build/wine-win32"
check "its settings went there" grep -qxF '"Decorated"="N"' "$copy/build/wine-win32/user.reg"

# `make run` without a display says how to see the program; with one it
# starts the program under Wine.
said=$(cd "$copy" && env -u DISPLAY WINEPREFIX=$user bash tools/run-app.sh 2>&1); rc=$?
check "make run without a display ends well (exit $rc)" [ "$rc" = 0 ]
check "saying there is no display" grep -q "there is no display" <<<"$said"
check "and leaves the user's prefix as it was" unchanged
rm -f "$work/wine/ran"
said=$(cd "$copy" && DISPLAY=:99 WINEPREFIX=$user VANTREL_FLAVOUR=win64 bash tools/run-app.sh 2>&1); rc=$?
check "make run with a display starts the program (exit $rc)" [ "$rc" = 0 ]
check "in the project's prefix" ran_in "$copy/build/wine-win64"
check "saying once that it leaves the user's alone" said_once "$said"
check "and leaves the user's prefix as it was" unchanged

# The start of `make bench`: its Windows side, on a stand-in display.
mkdir -p "$work/win/tests/bench/gui"
said=$(cd "$copy" && WINEPREFIX=$user VANTREL_BENCH_NO_CORE=1 WIN=$work/win bash tools/run-bench.sh --presses 1 2>&1); rc=$?
check "the benchmark runs (exit $rc)" [ "$rc" = 0 ]
check "in a prefix of its own" ran_in "$copy/build/bench-$(cd "$copy" && . tools/host.sh && choose_flavours && echo "${FLAVOURS%% *}")"
check "saying once that it leaves the user's alone" said_once "$said"
check "and leaves the user's prefix as it was" unchanged

# A ctest run by hand in a build folder of a Windows flavour: its tests run
# under the cross-compiling emulator (cmake/mingw-common.cmake) and the
# end-to-end harness's environment.
mkdir -p "$work/ctest"
cat >"$work/ctest/CTestTestfile.cmake" <<EOF
add_test(windows "env" "VANTREL_WINE_ARCH=win32" "bash" "$copy/tools/wine.sh" "vantrel_win_tests.exe")
add_test(e2e "python3" "-c" "import subprocess, sys; sys.path.insert(0, '$top/tests/e2e'); import harness; sys.exit(subprocess.call(['bash', harness.WINE_SH, 'Vantrel11.exe'], env=harness.wine_env()))")
set_tests_properties(e2e PROPERTIES ENVIRONMENT "VANTREL_WINE_ARCH=win32;VANTREL_REPO=$copy;DISPLAY=:99")
EOF
rm -f "$work/wine/ran"
said=$(WINEPREFIX=$user ctest --test-dir "$work/ctest" --output-on-failure 2>&1); rc=$?
check "a ctest run by hand passes (exit $rc)" [ "$rc" = 0 ]
check "both its tests ran in the project's prefix" [ "$(sort -u "$work/wine/ran" 2>/dev/null)" = "$copy/build/wine-win32" ]
check "and leaves the user's prefix as it was" unchanged

# VANTREL_PREFIX naming a folder that is not the project's: refused, untouched.
said=$(cd "$copy" && VANTREL_PREFIX=$user bash tools/wine.sh cmd /c exit 0 2>&1); rc=$?
check "a prefix named by VANTREL_PREFIX that is not the project's is refused (exit $rc)" [ "$rc" = 1 ]
check "saying why" grep -q "holds files that the project did not put there" <<<"$said"
check "and it is left as it was" unchanged
# A folder of the project's that a stopped run left half-made (marked, with
# Wine's files in it) is made anew; an empty folder is taken and marked.
half=$work/half
mkdir -p "$half/drive_c"
: >"$half/.vantrel-prefix"
printf 'left by a stopped run\n' >"$half/drive_c/half-made.txt"
(cd "$copy" && VANTREL_PREFIX=$half bash tools/wine.sh cmd /c exit 0 >/dev/null 2>&1); rc=$?
check "a half-made prefix of the project's is used (exit $rc)" [ "$rc" = 0 ]
check "made anew" [ ! -e "$half/drive_c/half-made.txt" ]
check "and made whole" project_made "$half"
mkdir "$work/empty"
(cd "$copy" && VANTREL_PREFIX=$work/empty bash tools/wine.sh cmd /c exit 0 >/dev/null 2>&1); rc=$?
check "an empty folder is taken for a prefix (exit $rc)" [ "$rc" = 0 ]
check "and made whole" project_made "$work/empty"
# remove_prefix removes nothing that is not marked.
said=$(. "$copy/tools/prefix.sh" && remove_prefix "$user" 2>&1); rc=$?
check "removing an unmarked folder is refused (exit $rc)" [ "$rc" = 1 ]
check "and it is left as it was" unchanged
[ "$failed" = 0 ] || printf 'The last command said:\n%s\n' "$said"

checked
