#!/usr/bin/env bash
# A test run killed outright (SIGKILL, which no trap sees) leaves its lock
# free: nothing it started holds it, though its suite, Xvfb and a detached
# Wine server live on. The next run then starts at once, ends the Wine
# server that the dead run left in a prefix of the project's, and says so.
# A copy of the scripts with stand-ins for make, Wine and the suites' tests
# (tests/hosts/wine-standins.sh), under the host's Wine alone, in a folder of
# the test's own; the real Xvfb and ctest.
set -u
# Nothing of the caller's choices reaches the runs: the test sets its own.
unset VANTREL_PREFIX VANTREL_CTEST_ARGS VANTREL_WINES VANTREL_SUITES_AT_ONCE WINEPREFIX
top=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-killed-run.XXXXXX")
. "$top/tests/checks.sh"
. "$top/tests/hosts/wine-standins.sh"
copy=$work/copy
# What the dead run left: its suite's process group, ended whole (the
# group of the session its blocked test runs in), and the stand-in servers.
end_leftovers() {
  local pid group
  for pid in $(cat "$work/blocked" 2>/dev/null); do
    group=$(ps -o sid= -p "$pid" | tr -d ' ')
    [ -n "$group" ] || continue
    kill -TERM -- -"$group" 2>/dev/null
    for _ in $(seq 600); do kill -0 -- -"$group" 2>/dev/null || break; sleep 0.1; done
  done
  end_wine_standins "$work/wine"
}
trap 'end_leftovers; rm -rf --one-file-system "$work"' EXIT
wine_standins "$work/wine"
mkdir -p "$copy/tests/hosts" "$copy/tests/release" "$work/bin"
cp -R "$top/tools" "$top/Makefile" "$copy/"
printf 'exit 0\n' >"$copy/tests/hosts/flavours_alike.sh"
printf 'exit 0\n' >"$copy/tests/release/reproducible.sh"
# Room enough on a stand-in disk.
cat >"$work/bin/df" <<'EOF2'
#!/bin/sh
echo 'Filesystem 1048576-blocks Used Available Capacity Mounted on'
echo 'stand-in 100000 0 100000 0% /'
EOF2
chmod +x "$work/bin/df"
# The build folder of each Windows flavour holds one test: it passes, unless
# $work/block is there; then it notes its PID in $work/blocked and waits
# until it is ended. The native one passes.
cat >"$work/suite-test.sh" <<EOF2
[ -f "$work/block" ] || exit 0
echo \$\$ >>"$work/blocked"
exec sleep infinity
EOF2
mkdir -p "$copy/build/native"
echo 'add_test(standin "true")' >"$copy/build/native/CTestTestfile.cmake"
for dir in win win64; do
  mkdir -p "$copy/build/$dir"
  echo "add_test(standin \"bash\" \"$work/suite-test.sh\")" >"$copy/build/$dir/CTestTestfile.cmake"
done
run() {
  cd "$copy" && PATH=$work/bin:$PATH MAKE=true VANTREL_WINES=host VANTREL_SUITES_AT_ONCE=1 \
    VANTREL_WINE_LIB=$work/wine/lib exec bash tools/run-tests.sh
}

# The first run, killed while its first suite is under way.
touch "$work/block"
run >"$work/first.log" 2>&1 &
first=$!
for _ in $(seq 1200); do
  [ -s "$work/blocked" ] || ! kill -0 "$first" 2>/dev/null && break
  sleep 0.1
done
check "the first run reaches its suite's tests" [ -s "$work/blocked" ]
check "with a Wine server up" [ -s "$work/wine/servers" ]
server=$(head -n 1 "$work/wine/servers" 2>/dev/null)
kill -KILL "$first"
wait "$first" 2>/dev/null
check "the killed run's server lives on" kill -0 "${server:-0}"
check "but the lock is free" flock -n "$copy/build/.lock" true

# The next run, at once.
rm -f "$work/block"
said='(not started: the lock is held)' rc=1
if flock -n "$copy/build/.lock" true; then
  said=$(timeout 300 bash -c "$(declare -f run); work=$work copy=$copy; run" 2>&1); rc=$?
fi
check "the next run passes (exit $rc)" [ "$rc" = 0 ]
check "without waiting for the killed one" bash -c '! grep -q "another run is using" <<<"$1"' _ "$said"
check "it ends the server the killed run left, saying so" \
  grep -q "ended the Wine server that a stopped run left in $copy/build/winehost-win" <<<"$said"
check "and that server is gone" bash -c '! kill -0 "$1" 2>/dev/null' _ "${server:-0}"
[ "$failed" = 0 ] || printf 'The first run said:\n%s\nThe next run said:\n%s\n' "$(cat "$work/first.log")" "$said"

checked
