#!/usr/bin/env bash
# Making the root of the other Debian release (tools/debian-root.sh) stops
# with a message that says what to do, and leaves nothing a later run would
# trust and nothing mounted or running: for somebody who is not root, a host
# that refuses unshare, a mirror that does not answer and one that answers
# 404, a disk without room, and something mounted in a half-made root. A stop
# (INT, TERM, HUP) at each step, with a stand-in for mmdebstrap that mounts
# what its root mode mounts, leaves the mount tables as they were, a sentinel
# in a stand-in for /dev/shm, and no process of the run; two makings at once
# make one root. Nothing is downloaded: the mirrors are local stand-ins.
# Runs as root (as `make test` does); the cases that mount need unshare and
# are skipped, saying so, where it is refused.
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
. "$top/tests/checks.sh"
skipped=0
skip() { echo "SKIPPED: $1"; skipped=$((skipped + 1)); }

if [ "$(id -u)" != 0 ]; then
  echo "debian_root_refusals: run as root, as make test does"
  exit 1
fi
# The cases that mount run in a mount namespace of the test's own, so that a
# mount that escaped the script's namespaces would land there, not on the
# host; the host's table is read from outside it.
if [ -z "${IN_TEST_NAMESPACE:-}" ] && unshare --mount --propagation private true 2>/dev/null; then
  IN_TEST_NAMESPACE=1 exec unshare --mount --propagation private bash "$0" "$@"
fi
can_mount=${IN_TEST_NAMESPACE:+1}
no_mount_reason="unshare --mount is refused here"

tmp=$(mktemp -d)
chmod 755 "$tmp"
mounts_under_tmp() {  # the mount points under $tmp in the mount table of a process
  awk -v tmp="$tmp" 'index($5, tmp) == 1 { print $5 }' "/proc/$1/mountinfo"
}
servers=()
cleanup() {
  local pid
  for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
  if [ -n "$(mounts_under_tmp "$$")" ]; then
    echo "debian_root_refusals: left mounted under $tmp, so it is kept:"; mounts_under_tmp "$$"
  else
    rm -rf --one-file-system "$tmp"
  fi
}
trap cleanup EXIT
roots=$tmp/roots
mkdir "$roots"
# What skips the root's Wine: the host's own Wine alone.
skip_wine=$(. "$top/tools/host.sh"; host_wine || echo host)
make_root() {  # runs debian-root.sh 13 with its roots in $roots; output in $tmp/out, $tmp/said
  VANTREL_ROOTS=$roots "$@" bash "${tools_top:-$top}/tools/debian-root.sh" 13 >"$tmp/out" 2>"$tmp/said"
}
says() { grep -qF -- "$1" "$tmp/said"; }
printed_nothing() { [ ! -s "$tmp/out" ]; }
printed_root() { [ "$(cat "$tmp/out")" = "$roots/debian-13" ]; }
nothing_left() { [ -z "$(ls -A "$roots" | grep -v '\.lock$')" ]; }
refused() { ! make_root "$@"; }
no_root_trusted() { [ ! -e "$roots/debian-13/.vantrel-root" ]; }

# Mirrors on this host, each a folder served over HTTP on a port of its own:
# one that has trixie, one that has nothing (404), and one that takes the
# connection and never answers. Nothing answers on the discard port.
serve() {  # folder, variable: sets the variable to its URL once it answers
  local ready=$tmp/port.$RANDOM
  python3 -c '
import functools, http.server, sys
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=sys.argv[1])
handler.log_message = lambda *a: None
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
open(sys.argv[2], "w").write(str(server.server_address[1]))
server.serve_forever()' "$1" "$ready" >/dev/null 2>&1 &
  servers+=($!)
  while [ ! -s "$ready" ]; do sleep 0.05; done
  printf -v "$2" '%s' "http://127.0.0.1:$(cat "$ready")/debian"
}
mkdir -p "$tmp/mirror/debian/dists/trixie" "$tmp/empty/debian"
echo 'Suite: trixie' >"$tmp/mirror/debian/dists/trixie/Release"
serve "$tmp/mirror" mirror
serve "$tmp/empty" empty
silent_ready=$tmp/silent.port
python3 -c '
import socket, sys, time
s = socket.socket(); s.bind(("127.0.0.1", 0)); s.listen(8)
open(sys.argv[1], "w").write(str(s.getsockname()[1]))
while True: time.sleep(3600)' "$silent_ready" >/dev/null 2>&1 &
servers+=($!)
while [ ! -s "$silent_ready" ]; do sleep 0.05; done
silent=http://127.0.0.1:$(cat "$silent_ready")/debian
unreachable=http://127.0.0.1:9/debian
export VANTREL_DEBIAN_MIRROR=$mirror

# Stand-ins for the commands the making runs, put first on PATH.
standins=$tmp/standins
mkdir "$standins"
# mmdebstrap: mounts what its root mode mounts (a bind of /dev/shm, which
# here is a stand-in folder holding a sentinel, and tmpfs and proc), makes a
# root that in-root.sh can enter (bash and env with their libraries) with a
# ctest and a Wine that says its version, and counts its makings. With
# STANDIN_HOLD=mmdebstrap it holds its mounts and waits, named $STANDIN_TOKEN;
# with STANDIN_GO it waits for that file first.
shm=$tmp/shm
mkdir "$shm"
echo keep >"$shm/sentinel"
cat >"$standins/mmdebstrap" <<'EOF'
#!/bin/bash
set -e
work=${@: -2:1}
echo made >>"$STANDIN_COUNT"
mkdir -p "$work/dev/shm" "$work/tmp" "$work/proc" "$work/sys" "$work/usr/bin" "$work/usr/lib/wine"
mount --bind "$STANDIN_SHM" "$work/dev/shm"
mount -t tmpfs tmpfs "$work/tmp"
mount -t proc proc "$work/proc"
if [ "${STANDIN_HOLD:-}" = mmdebstrap ]; then exec -a "$STANDIN_TOKEN" sleep 100000; fi
if [ -n "${STANDIN_GO:-}" ]; then while [ ! -e "$STANDIN_GO" ]; do sleep 0.05; done; fi
for program in /bin/bash /usr/bin/env /usr/bin/sleep; do
  for file in "$program" $(ldd "$program" | grep -o '/[^ ]*'); do
    mkdir -p "$work$(dirname "$file")"
    cp -L "$file" "$work$file"
  done
done
printf '#!/bin/sh\n' >"$work/usr/bin/ctest"
# What the root's hook takes out of qemu-user, where it is asked for.
if printf '%s\n' "$@" | grep -q "emulation.sh' fetch"; then
  mkdir -p "$work/opt/qemu-user"
  printf '#!/bin/sh\n' >"$work/opt/qemu-user/qemu-i386"
  chmod +x "$work/opt/qemu-user/qemu-i386"
fi
cat >"$work/usr/lib/wine/wine64" <<'WINE'
#!/bin/bash
if [ "${VANTREL_STANDIN_HOLD:-}" = wine ]; then exec -a "$VANTREL_STANDIN_TOKEN" sleep 100000; fi
echo 'wine-10.0 (stand-in)'
WINE
chmod +x "$work/usr/bin/ctest" "$work/usr/lib/wine/wine64"
umount "$work/dev/shm" "$work/tmp" "$work/proc"
EOF
chmod +x "$standins/mmdebstrap"
export STANDIN_SHM=$shm STANDIN_COUNT=$tmp/count
standin() { PATH=$standins:$PATH "$@"; }

# The host's table, outside the test's namespace where it has one.
host_pid=1
[ -n "$can_mount" ] || host_pid=$$
no_mounts() { [ -z "$(mounts_under_tmp "$$")" ] && [ -z "$(mounts_under_tmp "$host_pid")" ]; }
sentinel_kept() { [ "$(cat "$shm/sentinel" 2>/dev/null)" = keep ]; }
running() {  # a process named $1 (its argv[0], as exec -a set it)
  local file name
  for file in /proc/[0-9]*/cmdline; do
    IFS= read -r -d '' name 2>/dev/null <"$file" && [ "$name" = "$1" ] && return 0
  done
  return 1
}
none_running() {  # gives the processes of a killed namespace time to go
  for _ in $(seq 200); do
    running "$1" || return 0
    sleep 0.05
  done
  return 1
}

# Somebody who is not root, making a root or using one, with tools they can
# read: a checkout in a private folder (as mktemp -d makes) they could not.
readable=$tmp/readable
mkdir "$readable" && cp -r "$top/tools" "$readable/" && chmod -R a+rX "$readable"
tools_top=$readable check "somebody else is refused" refused setpriv --reuid=65534 --regid=65534 --clear-groups env
check "and told to run as root or skip this Wine" says "is made and entered as root"
check "and told how to skip it" says "VANTREL_WINES=$skip_wine"
check "and nothing is printed as a root" printed_nothing
check "and nothing is left" nothing_left
not_root_said=$(cat "$tmp/said")

# Mirrors that cannot serve, and a half-made root left by a stopped run.
mkdir -p "$roots/debian-13.making/usr"
check "a mirror that does not answer stops the making" refused env VANTREL_DEBIAN_MIRROR=$unreachable
check "and names the mirror" says "the mirror $unreachable does not answer for trixie"
check "and the half-made root of a stopped run is gone" nothing_left
check "a mirror that answers 404 stops the making" refused env VANTREL_DEBIAN_MIRROR=$empty
check "and is told apart from one that does not answer" says "the mirror $empty answers 404"
check "and says how to name another" says "VANTREL_DEBIAN_MIRROR"
check "and nothing is left" nothing_left

mkdir -p "$roots/debian-13"
echo "suite=trixie packages=an older list" >"$roots/debian-13/.vantrel-root"
check "a root made for another package list is made anew" refused env VANTREL_DEBIAN_MIRROR=$unreachable
check "and is not printed as the root to use" printed_nothing
rm -rf "$roots/debian-13"

# A host that refuses unshare: a stand-in for it that refuses.
printf '#!/bin/sh\necho "unshare: unshare failed: Operation not permitted" >&2\nexit 1\n' >"$standins/unshare"
chmod +x "$standins/unshare"
check "a host that refuses unshare is refused" refused standin env
check "and told so, and how to skip this Wine" says "unshare (a mount and a PID namespace of its own) is refused here, so the Debian 13 root can be neither made nor entered; skip this Wine with VANTREL_WINES=$skip_wine"
check "and nothing is left" nothing_left
check "and nothing was made" [ ! -e "$tmp/count" ]
no_unshare_said=$(tail -1 "$tmp/said")
mv "$standins/unshare" "$tmp/unshare.refusing"

if [ -z "$can_mount" ]; then
  for what in "a disk without room" "something mounted in a half-made root" \
              "a stop at each step" "two makings at once" "using a root that exists"; do
    skip "$what: $no_mount_reason"
  done
  echo "$passed passed, $failed failed, $skipped skipped"
  [ "$failed" = 0 ]
  exit
fi

# A disk with 1 MB free: the root needs gigabytes.
small=$tmp/small
mkdir "$small"
mount -t tmpfs -o size=1m tmpfs "$small"
check "a disk without room stops the making" refused env VANTREL_ROOTS="$small"
check "and says how much is needed and free" says "only 1 MB are free"
check "and nothing is left" [ -z "$(ls -A "$small" | grep -v '\.lock$')" ]
umount "$small"
rmdir "$small"

# Something mounted in a half-made root: refused with the command that
# unmounts it, and what is mounted there is untouched.
mkdir -p "$roots/debian-13.making/a dir"
mount --bind "$shm" "$roots/debian-13.making/a dir"
check "a mount in a half-made root stops the making" refused env
check "and names what to unmount" says "umount -R $roots/debian-13.making/a\\ dir"
check "and what is mounted there is untouched" sentinel_kept
umount "$roots/debian-13.making/a dir"
rm -rf --one-file-system "$roots/debian-13.making"
check "with the mount gone nothing is left" no_mounts

# A stop at each step. The run is a process group of its own, as a job
# under a terminal is (job control: its INT is not ignored, as a background
# command's is): INT goes to the whole group (Ctrl-C), TERM and HUP to the
# script alone (a CI's timeout, a closed terminal).
start_run() {  # then waits in the background
  set -m
  bash -c 'cd "$3" && PATH=$1:$PATH VANTREL_ROOTS=$2 exec bash tools/debian-root.sh 13 "${@:4}" >"$2/../out" 2>"$2/../said"' \
    _ "$standins" "$roots" "$top" "$@" &
  run=$!
  set +m
}
await() {  # a condition; gives up when the run has ended
  while ! "$@"; do
    kill -0 "$run" 2>/dev/null || return 1
    sleep 0.05
  done
}
stop_run() {  # signal
  case $1 in
    INT) kill -INT -- -"$run" ;;
    *) kill -"$1" "$run" ;;
  esac
  wait "$run" 2>/dev/null
}
whole_if_trusted() {  # a root with a stamp holds what the making made
  no_root_trusted || [ -x "$roots/debian-13/usr/lib/wine/wine64" ]
}
for step in 1 2 3 4 using; do
  for signal in INT TERM HUP; do
    token=vantrel-standin-$step-$signal-$RANDOM
    export STANDIN_TOKEN=$token VANTREL_STANDIN_TOKEN=$token
    rm -rf --one-file-system "$roots"/debian-13*
    case $step in
      1) VANTREL_DEBIAN_MIRROR=$silent start_run
         reached() { says "step 1/4"; } ;;
      2) STANDIN_HOLD=mmdebstrap start_run
         reached() { running "$token"; } ;;
      3) VANTREL_STANDIN_HOLD=wine start_run
         reached() { running "$token"; } ;;
      4) start_run
         reached() { says "step 4/4"; } ;;
      using) make_root standin env
             start_run --run bash -c 'exec -a "$VANTREL_STANDIN_TOKEN" sleep 100000'
             reached() { running "$token"; } ;;
    esac
    what="a stop by $signal at step $step"
    [ "$step" = using ] && what="a stop by $signal while a command uses the root"
    check "$what: the run gets there" await reached
    stop_run "$signal" 2>/dev/null
    check "$what leaves no mount under the test's folder, here or on the host" no_mounts
    check "$what leaves the sentinel in the stand-in for /dev/shm" sentinel_kept
    check "$what leaves no process of the run" none_running "$token"
    if [ "$step" = using ]; then
      check "$what leaves the root whole" whole_if_trusted
    elif [ "$step" = 4 ]; then
      check "$what leaves either no root or a whole one" whole_if_trusted
    else
      check "$what leaves no root that a later run trusts" no_root_trusted
    fi
  done
done
unset STANDIN_TOKEN VANTREL_STANDIN_TOKEN

# Two makings at once: the second waits for the first and takes its root.
rm -rf --one-file-system "$roots"/debian-13* "$tmp/count"
go=$tmp/go
export STANDIN_GO=$go
VANTREL_ROOTS=$roots standin bash "$top/tools/debian-root.sh" 13 >"$tmp/out1" 2>"$tmp/said1" &
first=$!
while [ ! -s "$tmp/count" ]; do sleep 0.05; done
VANTREL_ROOTS=$roots standin bash "$top/tools/debian-root.sh" 13 >"$tmp/out2" 2>"$tmp/said2" &
second=$!
while ! grep -qF "waiting for another run that is making $roots/debian-13" "$tmp/said2"; do sleep 0.05; done
check "a second making at once waits for the first, saying so" kill -0 "$second"
touch "$go"
wait "$first"; first_status=$?
wait "$second"; second_status=$?
unset STANDIN_GO
check "the first making succeeds" [ "$first_status" = 0 ]
check "and the second, with the first's root" [ "$second_status" = 0 ]
check "both name the root" [ "$(cat "$tmp/out1" "$tmp/out2" | sort -u)" = "$roots/debian-13" ]
check "which was made once" [ "$(wc -l <"$tmp/count")" = 1 ]
check "and is whole" whole_if_trusted
check "and trusted" [ -e "$roots/debian-13/.vantrel-root" ]
check "with the qemu-i386 of its qemu-user, the one the emulation takes" \
  [ -x "$roots/debian-13/opt/qemu-user/qemu-i386" ]
check "and nothing is mounted" no_mounts

# Using the root that exists: the same refusals as making one.
tools_top=$readable check "somebody else is refused the root that exists" refused setpriv --reuid=65534 --regid=65534 --clear-groups env
check "in the same words as its making" [ "$(cat "$tmp/said")" = "$not_root_said" ]
mv "$tmp/unshare.refusing" "$standins/unshare"
check "a host that refuses unshare is refused the root that exists" \
  bash -c '! PATH=$1:$PATH VANTREL_ROOTS=$2 bash "$3/tools/debian-root.sh" 13 --run true 2>"$4"' _ "$standins" "$roots" "$top" "$tmp/said"
check "in the same words as its making" [ "$(tail -1 "$tmp/said")" = "$no_unshare_said" ]
rm "$standins/unshare"
check "and a command runs in it where unshare is allowed" \
  bash -c 'cd "$3" && PATH=$1:$PATH VANTREL_ROOTS=$2 bash tools/debian-root.sh 13 --run /usr/lib/wine/wine64 --version' _ "$standins" "$roots" "$top" >"$tmp/out"
check "and is the root's" grep -qxF 'wine-10.0 (stand-in)' "$tmp/out"
check "a command started outside the work folder is not run in another" \
  bash -c 'cd "$4" && ! PATH=$1:$PATH VANTREL_ROOTS=$2 bash "$3/tools/debian-root.sh" 13 --run /usr/lib/wine/wine64 --version 2>"$4/said" >/dev/null' _ "$standins" "$roots" "$top" "$tmp"
check "and says why" says "is not inside the root, so nothing was run"
check "and nothing is mounted" no_mounts

echo "$passed passed, $failed failed, $skipped skipped"
[ "$failed" = 0 ]
