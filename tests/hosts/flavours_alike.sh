#!/usr/bin/env bash
# The two flavours of Vantrel11.exe are one program: the same resources but
# for the manifest's processor architecture (X86 in the 32-bit release, amd64
# in the 64-bit one), and imports from Windows' own DLLs only.
# Usage: flavours_alike.sh WIN32_EXE WIN64_EXE
set -u
exe32=$1 exe64=$2
passed=0 failed=0
check() {  # name, then the command that must succeed
  local name=$1; shift
  if "$@"; then passed=$((passed + 1)); else echo "FAILED: $name"; failed=$((failed + 1)); fi
}
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT

i686-w64-mingw32-windres -i "$exe32" -O rc -o "$tmp/32.rc"
x86_64-w64-mingw32-windres -i "$exe64" -O rc -o "$tmp/64.rc"
check "the 32-bit release carries the icon MAINICON" grep -q '^"MAINICON" 14 ' "$tmp/32.rc"
check "and the version record" grep -q '^1 VERSIONINFO' "$tmp/32.rc"
check "its manifest names X86 twice" [ "$(grep -c 'processorArchitecture=""X86""' "$tmp/32.rc")" = 2 ]
check "the 64-bit manifest names amd64 twice" [ "$(grep -c 'processorArchitecture=""amd64""' "$tmp/64.rc")" = 2 ]
sed 's/processorArchitecture=""amd64""/processorArchitecture=""X86""/' "$tmp/64.rc" >"$tmp/64as32.rc"
check "every other resource byte is the same" cmp -s "$tmp/32.rc" "$tmp/64as32.rc"

system_dlls='^(ADVAPI32|COMCTL32|COMDLG32|GDI32|KERNEL32|MSVCRT|OLE32|OLEACC|OLEAUT32|SHELL32|USER32|USP10|UXTHEME)\.DLL$'
for exe in "$exe32" "$exe64"; do
  dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p' | tr a-z A-Z)
  check "$exe imports something" [ -n "$dlls" ]
  others=$(grep -Ev "$system_dlls" <<<"$dlls" || true)
  check "$exe imports system DLLs only${others:+ (not: $others)}" [ -z "$others" ]
done
echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
