#!/usr/bin/env bash
# Splits a program for the release: OUT/Vantrel11.exe without its debug
# information and symbols (most of them come with the toolchain's runtime
# libraries, and they are most of the file), and OUT/Vantrel11.exe.debug with
# them, which the program names with its CRC-32 in a .gnu_debuglink section,
# so that a debugger (gdb) finds it beside the program.
#
#   tools/dist/split-debug.sh FLAVOUR EXE OUT
#
# objcopy stamps every PE header it writes with SOURCE_DATE_EPOCH, or the
# present time when it is unset: it must be the program's own link time,
# the sources' time (tools/source-date.sh).
set -euo pipefail
. "$(dirname "$0")/../host.sh"
flavour=$1 exe=$2 out=$3
: "${SOURCE_DATE_EPOCH:?split-debug: set SOURCE_DATE_EPOCH to the link time of $exe}"
export SOURCE_DATE_EPOCH
triple=$(flavour_triple "$flavour")
[ -n "$triple" ] || { echo "split-debug: no flavour '$flavour' (win32, win64)" >&2; exit 2; }
name=$(basename "$exe")
mkdir -p "$out"
"$triple-objcopy" --only-keep-debug "$exe" "$out/$name.debug"
"$triple-objcopy" --strip-all --add-gnu-debuglink="$out/$name.debug" "$exe" "$out/$name"
