#!/usr/bin/env bash
# A prefix just made shares Wine's own files with one made beside it by the
# same Wine, and nothing else: not files that differ, not the registry, the
# .ini files or the users' folders, not with a prefix of another Wine or one
# whose making did not end. Stand-in prefixes in a folder of the test's own.
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-share.XXXXXX")
trap 'rm -rf --one-file-system "$work"' EXIT
. "$top/tests/checks.sh"
same_file() { [ "$(stat -c %d:%i "$1")" = "$(stat -c %d:%i "$2")" ]; }
apart() { ! same_file "$1" "$2"; }

# prefix FOLDER STAMP MADE(yes|no) VARIANT: Wine's files as a prefix holds
# them; VARIANT changes one library, as another Wine's would differ.
prefix() {
  local p=$1 w
  w=$p/drive_c/windows
  mkdir -p "$w/system32" "$w/syswow64" "$w/Fonts" "$p/drive_c/users/tester/Temp"
  printf 'kernel32 of this Wine' >"$w/system32/kernel32.dll"
  printf 'user32 %s' "$4" >"$w/system32/user32.dll"
  printf 'C_1251 code page' >"$w/system32/c_1251.nls"
  printf 'MS Sans Serif' >"$w/Fonts/sserife.fon"
  printf '[fonts]\n' >"$w/win.ini"
  printf 'a file of the user' >"$p/drive_c/users/tester/Temp/notes.dll"
  mkdir -p "$p/drive_c/Program Files/Internet Explorer"
  printf "iexplore" >"$p/drive_c/Program Files/Internet Explorer/iexplore.exe"
  printf 'WINE REGISTRY Version 2\n' >"$p/user.reg"
  printf '%s' "$2" >"$p/.update-timestamp"
  [ "$3" = no ] || touch "$p/.vantrel-made"
}
share() { bash "$top/tools/share-prefix.sh" "$@"; }
sys=drive_c/windows/system32

# The case that matters: a new prefix beside a made one of the same Wine.
prefix "$work/made" 100 yes one
prefix "$work/new" 100 no one
printf 'user32 differs' >"$work/new/$sys/user32.dll"
check "sharing with a made prefix of the same Wine succeeds" share "$work/new" "$work/new" "$work/missing-dpi*" "$work/made"
for file in $sys/kernel32.dll $sys/c_1251.nls drive_c/windows/Fonts/sserife.fon "drive_c/Program Files/Internet Explorer/iexplore.exe"; do
  check "$file is shared" same_file "$work/made/$file" "$work/new/$file"
done
for file in $sys/user32.dll drive_c/windows/win.ini drive_c/users/tester/Temp/notes.dll user.reg .update-timestamp; do
  check "$file stays the prefix's own" apart "$work/made/$file" "$work/new/$file"
done
# A third prefix, made later, shares the same files with both: the files the
# first two share are kept, not one of them replaced by the newest.
touch "$work/new/.vantrel-made"
find "$work/made" "$work/new" -type f -exec touch -d '1 hour ago' {} +
prefix "$work/third" 100 no one
check "sharing with a prefix that shares already succeeds" share "$work/third" "$work/new"
for file in $sys/kernel32.dll drive_c/windows/Fonts/sserife.fon; do
  check "$file is one file in all three" same_file "$work/made/$file" "$work/third/$file"
  check "and stays one in the first two" same_file "$work/made/$file" "$work/new/$file"
done
check "a library that differs keeps its contents" [ "$(cat "$work/new/$sys/user32.dll")" = 'user32 differs' ]
check "a shared library keeps its contents" [ "$(cat "$work/new/$sys/kernel32.dll")" = 'kernel32 of this Wine' ]

# Candidates that must not be shared with, each beside a new prefix.
while IFS='|' read -r name stamp made; do
  rm -rf --one-file-system "$work/other" "$work/lone"
  prefix "$work/other" "$stamp" "$made" one
  prefix "$work/lone" 100 no one
  check "nothing is shared with $name" share "$work/lone" "$work/other"
  check "so its kernel32.dll stays apart" apart "$work/other/$sys/kernel32.dll" "$work/lone/$sys/kernel32.dll"
done <<'EOF'
a prefix of another Wine|200|yes
a prefix whose making did not end|100|no
EOF
check "with no candidate at all it succeeds" share "$work/lone"
# A prefix that Wine did not finish making has no stamp: left as it is.
rm -f "$work/lone/.update-timestamp"
check "a prefix without Wine's stamp is left alone" share "$work/lone" "$work/made"
check "so its kernel32.dll stays apart" apart "$work/made/$sys/kernel32.dll" "$work/lone/$sys/kernel32.dll"

checked
