#!/usr/bin/env bash
# The two flavours of Vantrel11.exe are one program: the same resources but
# for the manifest's processor architecture (X86 in the 32-bit release, amd64
# in the 64-bit one), and the same imports, from Windows' KnownDLLs only, but
# where a 64-bit program needs functions of its own; and both state in their
# PE headers the oldest Windows the build declares, which no import is newer
# than. The imports are read from the programs themselves
# (tests/release/pe_floor.py), not from a listing whose layout changes with
# the toolchain's binutils.
# Usage: flavours_alike.sh WIN32_EXE WIN64_EXE
set -u
exe32=$1 exe64=$2
. "$(dirname "${BASH_SOURCE[0]}")/../checks.sh"
tmp=$(mktemp -d); trap 'rm -rf --one-file-system "$tmp"' EXIT

i686-w64-mingw32-windres -i "$exe32" -O rc -o "$tmp/32.rc"
x86_64-w64-mingw32-windres -i "$exe64" -O rc -o "$tmp/64.rc"
check "the 32-bit release carries the icon MAINICON" grep -q '^"MAINICON" 14 ' "$tmp/32.rc"
check "and the version record" grep -q '^1 VERSIONINFO' "$tmp/32.rc"
check "its manifest names X86 twice" [ "$(grep -c 'processorArchitecture=""X86""' "$tmp/32.rc")" = 2 ]
check "the 64-bit manifest names amd64 twice" [ "$(grep -c 'processorArchitecture=""amd64""' "$tmp/64.rc")" = 2 ]
sed 's/processorArchitecture=""amd64""/processorArchitecture=""X86""/' "$tmp/64.rc" >"$tmp/64as32.rc"
check "every other resource byte is the same" cmp -s "$tmp/32.rc" "$tmp/64as32.rc"

pe=$(dirname "$0")/../release/pe_floor.py
for exe in "$exe32" "$exe64"; do
  check "$exe imports something" [ -n "$(python3 "$pe" --imports "$exe")" ]
done
check "both import only KnownDLLs and comctl32.dll" python3 "$(dirname "$0")/../release/known_dlls.py" "$exe32" "$exe64"
# The functions each program imports, "DLL function", one a line. A 64-bit
# program keeps pointer-sized window and class data with the ...LongPtrW
# functions, which the 32-bit headers define as the ...LongW ones: the
# 64-bit names are read as the 32-bit ones.
imports() {
  python3 "$pe" --imports "$1" | sed -E 's/^(USER32\.DLL [GS]et(Window|Class)Long)PtrW$/\1W/' | sort -u
}
# What the toolchain's runtime brings to one processor only: the i686
# runtime finds its DWARF unwinder's DLL at run time and reads msvcrt's
# variables through functions where x86_64 reads them directly, and the
# other way round; x86_64 unwinds exceptions with the system's tables (and,
# in Debian 13's runtime, measures its formatted strings with _vscprintf).
# Nothing of ours may differ: a GUID, say, imported from a DLL by one flavour
# and carried by the other is a thunk's code in the flavour that imports it.
runtime32='KERNEL32.DLL FreeLibrary|KERNEL32.DLL GetModuleHandleA|KERNEL32.DLL LoadLibraryA|MSVCRT.DLL __mb_cur_max|MSVCRT.DLL __p__acmdln|MSVCRT.DLL __p__commode|MSVCRT.DLL __p__fmode|MSVCRT.DLL _iob|MSVCRT.DLL _setjmp3|MSVCRT.DLL atoi|MSVCRT.DLL setlocale|MSVCRT.DLL strchr'
runtime64='KERNEL32.DLL RtlCaptureContext|KERNEL32.DLL RtlLookupFunctionEntry|KERNEL32.DLL RtlUnwindEx|KERNEL32.DLL RtlVirtualUnwind|KERNEL32.DLL __C_specific_handler|MSVCRT.DLL ___lc_codepage_func|MSVCRT.DLL ___mb_cur_max_func|MSVCRT.DLL __iob_func|MSVCRT.DLL _acmdln|MSVCRT.DLL _commode|MSVCRT.DLL _fmode|MSVCRT.DLL _setjmp|MSVCRT.DLL _vscprintf'
imports "$exe32" >"$tmp/32.imports"
imports "$exe64" >"$tmp/64.imports"
check "the 32-bit release imports USER32's window functions" grep -q '^USER32.DLL CreateWindowExW$' "$tmp/32.imports"
# bcrypt.dll is not a KnownDLL: the system's generator is looked up at run time.
check "the 32-bit release takes its random bytes from the system's generator" \
  grep -aq 'BCryptGenRandom' "$exe32"
only32=$(comm -23 "$tmp/32.imports" "$tmp/64.imports" | grep -vxE "$runtime32" || true)
only64=$(comm -13 "$tmp/32.imports" "$tmp/64.imports" | grep -vxE "$runtime64" || true)
check "the 32-bit release imports nothing the 64-bit program does not${only32:+ (but: $(echo $only32))}" [ -z "$only32" ]
check "the 64-bit program imports nothing the 32-bit release does not${only64:+ (but: $(echo $only64))}" [ -z "$only64" ]
check "both programs' PE headers state the declared oldest Windows, 6.0, and no import is newer" \
  python3 "$pe" "$exe32" "$exe64"
checked
