#!/usr/bin/env bash
# The release program built twice from these sources, in two folders, in two
# time zones, under two umasks, users and locales, must come out the same,
# byte for byte, and carry the sources' time (tools/source-date.sh) as its
# link time. The arguments are the flavours to check, the 32-bit release
# when there are none (`make test`; `make dist` checks both flavours itself).
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
flavours=("${@:-win32}")
date=$(bash "$top/tools/source-date.sh")
work=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-reproducible.XXXXXX")
trap 'rm -rf "$work"' EXIT

bash "$top/tools/rebuild.sh" "$work/one" 1 "${flavours[@]}"
bash "$top/tools/rebuild.sh" "$work/two" 2 "${flavours[@]}"
status=0
for flavour in "${flavours[@]}"; do
  one=$work/one/$flavour/Vantrel11.exe two=$work/two/$flavour/Vantrel11.exe
  if cmp -s "$one" "$two"; then
    echo "$flavour: both builds $(sha256sum <"$one" | cut -d' ' -f1)"
  else
    echo "$flavour: the two builds differ in $(cmp -l "$one" "$two" | wc -l) bytes; kept in build/reproducible/$flavour" >&2
    mkdir -p "$top/build/reproducible/$flavour"
    cp "$one" "$top/build/reproducible/$flavour/one.exe"
    cp "$two" "$top/build/reproducible/$flavour/two.exe"
    status=1
  fi
  python3 "$top/tests/release/pe_stamps.py" --expect "$date" "$one" || status=1
done
exit $status
