#!/usr/bin/env bash
# Which Windows flavours the scripts run natively: win64 on every host, win32
# only where a 32-bit program really starts, and a reason whenever it does
# not; and how the tests run each: natively, through emulation where the
# kernel runs no 32-bit code and qemu-i386 really runs one, or left out with
# every reason.
set -u
cd "$(dirname "$0")/../.."
# Set here only where a host without 32-bit code is walked, not taken from
# a run that pretends (`VANTREL_PRETEND_NO_32BIT=1 make test`).
unset VANTREL_PRETEND_NO_32BIT
. tests/checks.sh
one_line() { [ -n "$1" ] && [ "$(printf '%s' "$1" | wc -l)" = 0 ]; }

# The path of a host without 32-bit code, walked on any host.
reason=$(VANTREL_PRETEND_NO_32BIT=1 bash tools/runs-32bit.sh); rc=$?
check "a host without 32-bit code answers no" [ "$rc" = 1 ]
check "and says why in one line" one_line "$reason"
chosen=$(. tools/host.sh; VANTREL_PRETEND_NO_32BIT=1 choose_flavours; echo "$FLAVOURS|$NO_WIN32")
check "only win64 runs there" [ "${chosen%%|*}" = win64 ]
check "with the reason for leaving win32 out" [ "${chosen#*|}" = "$reason" ]

# This host, as it is: the answer agrees with another 32-bit program, Wine's
# own 32-bit loader, started for real.
if /usr/lib/wine/wine --version >/dev/null 2>&1; then expected=0; else expected=1; fi
reason=$(bash tools/runs-32bit.sh); rc=$?
check "the answer agrees with Wine's 32-bit loader (expected exit $expected)" [ "$rc" = "$expected" ]
chosen=$(. tools/host.sh; choose_flavours; echo "$FLAVOURS|$NO_WIN32")
if [ "$expected" = 0 ]; then
  check "both flavours run here" [ "$chosen" = "win32 win64|" ]
else
  check "win64 alone runs here" [ "${chosen%%|*}" = win64 ]
  check "and the reason is said" one_line "${chosen#*|}"
fi
# How the tests run each flavour.
plan() { (. tools/host.sh; suite_plan "$1"; echo "$SUITE_RUN|$SUITE_SAID"); }
check "win64 runs natively everywhere" [ "$(plan win64)" = 'native|natively' ]
if emulation=$(bash tools/emulation.sh check); then emulates=1; else emulates=; fi
planned=$(VANTREL_PRETEND_NO_32BIT=1 plan win32)
pretended=$(VANTREL_PRETEND_NO_32BIT=1 bash tools/runs-32bit.sh)
if [ -n "$emulates" ]; then
  check "without 32-bit code win32 runs through qemu-i386, saying why" \
    [ "$planned" = "emulated|through $emulation ($pretended)" ]
else
  check "without 32-bit code or emulation win32 is left out with both reasons" \
    [ "$planned" = "left out|$pretended, and $emulation" ]
fi
planned=$(plan win32)
if [ "$expected" = 0 ]; then
  check "here win32 runs natively" [ "$planned" = 'native|natively' ]
elif [ -n "$emulates" ]; then
  check "here win32 runs through qemu-i386, as the kernel runs no 32-bit code" \
    [ "$planned" = "emulated|through $emulation (the kernel runs no 32-bit code)" ]
else
  check "here win32 is left out, saying why in one line" one_line "${planned#left out|}"
fi
# Where the emulation has no qemu-i386: a host of another release than the
# one whose qemu-user it takes, with no root of that release made. A host
# that refuses the emulation its namespace says that first, whatever the
# qemu-i386 (tests/hosts/emulation.sh checks those words).
if ! refused=$(bash tools/emulation.sh namespace); then
  echo "not checked here: the words for no qemu-i386, as this host refuses the emulation ($refused)"
elif [ "$(. tools/host.sh; host_debian_release)" != "$(. tools/host.sh; echo "$QEMU_RELEASE")" ]; then
  empty=$(mktemp -d)
  planned=$(VANTREL_ROOTS=$empty VANTREL_PRETEND_NO_32BIT=1 plan win32)
  rmdir "$empty"
  check "with no qemu-i386 to be had win32 is left out, saying so" \
    grep -q '^left out|.*, and no qemu-i386 to be had: it comes from the Debian [0-9]* root, which is not made' <<<"$planned"
fi
for f in win32 win64; do
  check "$f has a build folder" [ -n "$(. tools/host.sh; flavour_dir $f)" ]
done
checked
