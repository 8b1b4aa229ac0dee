#!/usr/bin/env bash
# The release program built twice from these sources, in two folders, in two
# time zones, under two umasks, users and locales, must come out the same,
# byte for byte, as built and split for the release into the program and its
# debug file, and carry the sources' time (tools/source-date.sh) as its link
# time in all three. The arguments are the flavours to check, the 32-bit release
# when there are none (`make test`; `make dist` checks both flavours itself).
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
flavours=("${@:-win32}")
date=$(bash "$top/tools/source-date.sh")
work=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-reproducible.XXXXXX")
trap 'rm -rf --one-file-system "$work"' EXIT

bash "$top/tools/rebuild.sh" "$work/one" 1 "${flavours[@]}"
bash "$top/tools/rebuild.sh" "$work/two" 2 "${flavours[@]}"
status=0
for flavour in "${flavours[@]}"; do
  for file in Vantrel11.exe release/Vantrel11.exe release/Vantrel11.exe.debug; do
    one=$work/one/$flavour/$file two=$work/two/$flavour/$file
    if cmp -s "$one" "$two"; then
      echo "$flavour $file: both builds $(sha256sum <"$one" | cut -d' ' -f1)"
    else
      kept=$top/build/reproducible/$flavour/$(dirname "$file")
      echo "$flavour $file: the two builds differ in $(cmp -l "$one" "$two" | wc -l) bytes; kept in $kept" >&2
      mkdir -p "$kept"
      cp "$one" "$kept/one-$(basename "$file")"
      cp "$two" "$kept/two-$(basename "$file")"
      status=1
    fi
    python3 "$top/tests/release/pe_stamps.py" --expect "$date" "$one" || status=1
  done
done
exit $status
