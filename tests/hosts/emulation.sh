#!/usr/bin/env bash
# The emulation of 32-bit programs (tools/emulation.sh): an i386 program
# runs through it, its registration lives only in a user namespace of its
# own, and the host's binfmt_misc and mount table are the same before, while
# and after it runs, also when it is stopped (INT or TERM) at any point: no
# process and no mount of it is left.
# The probes are tiny static i386 programs (tools/i386-probe.py), so this
# needs no 32-bit library.
# Where the host refuses the emulation its namespace (the question that the
# plan asks too: tools/emulation.sh namespace), the plan says so and run
# refuses at once, in the same words; checked on this host where it refuses,
# and with stand-ins that refuse where it does not. Exit 77 (skipped) where
# the host allows the namespace but there is no qemu-i386.
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
cd "$top"
# Set here only where a host without 32-bit code is walked, not taken from
# a run that pretends (`VANTREL_PRETEND_NO_32BIT=1 make test`): the probe
# below is asked what the kernel really does.
unset VANTREL_PRETEND_NO_32BIT
. "$top/tests/checks.sh"
tmp=$(mktemp -d) session=
# A test stopped half-way ends the emulation it started. Only the test
# itself: a job stopped before it became the emulation would run it too.
trap '[ "$BASHPID" = $$ ] || exit
      [ -z "$session" ] || kill -KILL -- -"$session" 2>/dev/null
      rm -rf --one-file-system "$tmp"' EXIT

# Whatever run starts (the write-protect helper, the command) leaves a note.
mkdir "$tmp/notes"
printf '#!/bin/sh\ntouch "%s"\nexec %s "$@"\n' "$tmp/started" "$(command -v python3)" >"$tmp/notes/python3"
chmod +x "$tmp/notes/python3"
# A host that refuses the namespace, as $1 says: the answer is $3, with the
# stand-ins of folder $2 (or none) first on the PATH.
refusal() {
  local what=$1 path=$tmp/notes:$PATH refused=$3 said status planned pretended
  [ -z "$2" ] || path=$2:$path
  said=$(PATH=$path bash tools/emulation.sh namespace); status=$?
  check "$what: the namespace is refused" [ "$status" = 1 ]
  check "$what: saying why" [ "$said" = "$refused" ]
  pretended=$(VANTREL_PRETEND_NO_32BIT=1 bash tools/runs-32bit.sh)
  planned=$(PATH=$path; . tools/host.sh; VANTREL_PRETEND_NO_32BIT=1 suite_plan win32; echo "$SUITE_RUN|$SUITE_SAID")
  check "$what: where the kernel runs no 32-bit code the plan leaves win32 out, in those words" \
    [ "$planned" = "left out|$pretended, and $refused" ]
  rm -f "$tmp/started"
  PATH=$path bash tools/emulation.sh run touch "$tmp/started" 2>"$tmp/said"; status=$?
  check "$what: run fails" [ "$status" = 1 ]
  check "$what: at once, before it starts anything" [ ! -e "$tmp/started" ]
  check "$what: in the same words" [ "$(cat "$tmp/said")" = "emulation: ${refused#no emulation: }" ]
}
if ! refused=$(bash tools/emulation.sh namespace); then
  echo "this host refuses the emulation: $refused"
  refusal "this host" '' "$refused"
  echo "not checked here, as they need that namespace: an i386 program through qemu-i386, its registration, the write-protect helper, and stops while it runs"
  checked
  exit
fi
# Here the namespace is allowed: stand-ins refuse it, as a chroot refuses
# the user namespace, and as a kernel may refuse its binfmt_misc.
mkdir "$tmp/no-userns" "$tmp/no-binfmt"
printf '#!/bin/sh\necho "unshare: unshare failed: Operation not permitted" >&2\nexit 1\n' >"$tmp/no-userns/unshare"
printf '#!/bin/sh\necho "mount: /proc/sys/fs/binfmt_misc: permission denied." >&2\nexit 32\n' >"$tmp/no-binfmt/mount"
chmod +x "$tmp/no-userns/unshare" "$tmp/no-binfmt/mount"
refusal "a user namespace refused" "$tmp/no-userns" \
  "no emulation: unshare of a user namespace is refused here (Operation not permitted)"
refusal "its binfmt_misc refused" "$tmp/no-binfmt" \
  "no emulation: a user namespace here may not mount a binfmt_misc of its own (permission denied.)"

if ! qemu=$(bash tools/emulation.sh qemu); then
  echo "the emulation itself skipped: $qemu"
  checked || exit
  exit 77
fi
qemu=$(realpath "$qemu")
python3 tools/i386-probe.py exit "$tmp/exit32"
python3 tools/i386-probe.py wait "$tmp/waits"

# What the host shows of its mounts and of binfmt_misc.
host_state() {
  findmnt --raw --noheadings --output TARGET,SOURCE,FSTYPE,OPTIONS --kernel
  echo "binfmt_misc holds: $(ls -A /proc/sys/fs/binfmt_misc 2>&1 | tr '\n' ' ')"
}
before=$(host_state)
same_as_before() { [ "$(host_state)" = "$before" ]; }

# Within a bound, so that a stop that is never heeded fails the test rather
# than hanging it.
wait_until() {
  local _
  for _ in $(seq 600); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
# The same while job $1 runs: where it has ended (an emulation that could
# not start), the command is asked once more and not waited for.
while_running_until() {
  local job=$1 _
  shift
  for _ in $(seq 600); do
    "$@" && return 0
    kill -0 "$job" 2>/dev/null || { "$@"; return; }
    sleep 0.1
  done
  return 1
}

"$tmp/exit32" 2>/dev/null; natively=$?
if bash tools/runs-32bit.sh >/dev/null; then
  check "where the kernel runs 32-bit programs the probe runs natively" [ "$natively" = 32 ]
else
  check "where the kernel runs none the probe is refused" [ "$natively" = 126 ]
fi
bash tools/emulation.sh run "$tmp/exit32"
check "through the emulation the i386 probe runs and ends with its exit code" [ "$?" = 32 ]
said=$(bash tools/emulation.sh check)
check "the check names qemu-i386 and its version" grep -qx 'qemu-i386 [0-9][0-9.]*' <<<"$said"
inside=$(bash tools/emulation.sh run cat /proc/sys/fs/binfmt_misc/vantrel-i386)
check "the registration is there inside, with F (qemu-i386 opened at once)" \
  grep -qx 'flags: F' <<<"$inside"
check "and names this qemu-i386" grep -qxF "interpreter $qemu" <<<"$inside"
check "the host's mounts and binfmt_misc are as before" same_as_before

# chattr is refused in the namespace; the helper outside it write-protects
# a file for a test there, and lifts it again.
echo before >"$tmp/file"
bash tools/emulation.sh run bash -c '
  ask() { python3 -c "import sys; sys.path.insert(0, \"tests/e2e\"); import harness; print(harness.write_protect(*sys.argv[1:]))" "$@"; }
  chattr +i "$1" 2>/dev/null && echo "chattr worked inside"
  ask +i "$1"
  { echo inside >"$1"; } 2>/dev/null && echo "written while protected"
  ask -i "$1"
  echo after >"$1"' _ "$tmp/file" >"$tmp/said"
check "inside, the helper write-protects the file and lifts it again" [ "$(cat "$tmp/said")" = $'ok\nok' ]
check "and the file was written only once lifted" [ "$(cat "$tmp/file")" = after ]
leftovers() { ! compgen -G "$top/build/.emulation.*" >/dev/null; }
check "the helper's folder is gone" leftovers

# Stopped while the i386 program waits, and at its very start: the stop
# goes to the whole process group, as a Ctrl+C or a stopped run sends it.
# The emulation is a process group of its own, as a job under a terminal is
# (job control: its INT is not ignored, as a background command's is).
group_processes() { ps -eo pid=,pgid= | awk -v group="$1" '$2 == group { print $1 }' | grep . ; }
none_left() { ! group_processes "$1" >/dev/null; }
qemu_runs() {
  local pid
  for pid in $(group_processes "$1"); do
    [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$qemu" ] && return 0
  done
  return 1
}
for signal in INT TERM; do
  for when in waiting starting; do
    set -m
    bash tools/emulation.sh run "$tmp/waits" </dev/null &
    session=$!
    set +m
    if [ "$when" = waiting ]; then
      check "$signal while waiting: the i386 program runs in qemu-i386" while_running_until "$session" qemu_runs "$session" ||
        ps -o pid,pgid,stat,args -g "$session"
      check "$signal while waiting: the host's mounts and binfmt_misc stay as before" same_as_before
    fi
    # The job's group is made as it starts: a signal sent before would be lost.
    while_running_until "$session" group_processes "$session" >/dev/null
    kill -"$signal" -- -"$session"
    check "$signal while $when: the emulation ends" wait_until bash -c '! kill -0 "$1" 2>/dev/null' _ "$session"
    wait "$session" 2>/dev/null
    check "$signal while $when: nothing of the emulation is left running" wait_until none_left "$session"
    session=
    check "$signal while $when: the host's mounts and binfmt_misc are as before" same_as_before
    check "$signal while $when: the helper's folder is gone" leftovers
  done
done

checked
