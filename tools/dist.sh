#!/usr/bin/env bash
# `make dist`: builds the program of both flavours (in build/win and
# build/win64, as `make build` does, but not their tests), splits each into
# the program without debug information and its debug file
# (tools/dist/split-debug.sh), packs dist/ (a zip and a debug zip per flavour,
# and SHA256SUMS) and checks the packed programs against the built ones
# (tests/release/stripped.py), what the zips hold (tests/release/zips_hold.py)
# and the Windows the programs need (tests/release/pe_floor.py). Then it
# builds both programs once more, elsewhere and as somebody else
# (tools/rebuild.sh), packs those as well and checks that every sum is the
# same. Last it writes dist/TESTED.txt, what
# `make test` ran on these sources (tools/test-record.py), outside the zips
# and the sums, and says which parts did not pass; it does not refuse.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/host.sh
export SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH=$(bash tools/source-date.sh)

if [ -e .git ] && [ -n "$(git status --porcelain --untracked-files=no 2>/dev/null)" ]; then
  echo "dist: WARNING: the sources differ from commit $(git rev-parse --short HEAD);" \
       "nobody can rebuild this release from a commit" >&2
fi
# The published release is built on Debian 12, with its mingw-w64 (GCC 12).
# Another compiler gives other bytes from the same sources.
if [ "$(host_debian_release)" != 12 ]; then
  echo "dist: NOTE: this host is not Debian 12, whose mingw-w64 (GCC 12) builds the published release;" \
       "this one's ($("$(flavour_triple win32)-g++-posix" -dumpversion 2>/dev/null || echo unknown)) gives zips" \
       "whose bytes and sums differ from the published release's, though they are made from the same sources" >&2
fi
flavours=(win32 win64)
work=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-dist.XXXXXX")
trap 'rm -rf --one-file-system "$work"' EXIT
built=() programs=()
for flavour in "${flavours[@]}"; do
  dir=$(flavour_dir "$flavour")
  echo "== building $dir/Vantrel11.exe"
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$(flavour_toolchain "$flavour")" >/dev/null
  cmake --build "$dir" --target Vantrel11
  bash tools/dist/split-debug.sh "$flavour" "$dir/Vantrel11.exe" "$work/this/$flavour"
  built+=("$flavour=$dir/Vantrel11.exe")
  programs+=("$flavour=$work/this/$flavour/Vantrel11.exe")
done
stamp=$(date -u -d "@$SOURCE_DATE_EPOCH" '+%Y-%m-%d %H:%M:%S UTC')
echo "== packing dist/, stamped $SOURCE_DATE_EPOCH ($stamp)"
rm -rf --one-file-system dist
python3 tools/dist/package.py --time "$SOURCE_DATE_EPOCH" --out dist "${programs[@]}"
echo "== the packed programs against the built ones"
python3 tests/release/stripped.py dist "${built[@]}"
echo "== what the zips hold, and the Windows the packed programs need"
python3 tests/release/zips_hold.py dist .
python3 tests/release/pe_floor.py "${programs[@]#*=}"

echo "== building ${flavours[*]} again in another folder, time zone, umask and user"
bash tools/rebuild.sh "$work/again" 2 "${flavours[@]}"
programs=()
for flavour in "${flavours[@]}"; do
  programs+=("$flavour=$work/again/$flavour/release/Vantrel11.exe")
done
python3 tools/dist/package.py --time "$SOURCE_DATE_EPOCH" --out "$work/again/dist" "${programs[@]}"
if ! diff dist/SHA256SUMS "$work/again/dist/SHA256SUMS"; then
  echo "dist: FAILED: the second build differs (above: < this build, > the second)" >&2
  exit 1
fi

# A rebuild needs the same compilers, libraries and zlib (Debian 12's).
echo "== dist/ (the second build gave the same sums), built with"
dpkg-query -W -f '   ${Package}:${Architecture} ${Version}\n' \
  g++-mingw-w64-i686-posix binutils-mingw-w64-i686 mingw-w64-i686-dev \
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev \
  "zlib1g:$(dpkg --print-architecture)" python3 2>/dev/null || true
python3 tools/test-record.py release build/tested.txt dist/TESTED.txt 2>"$work/untested"
ls -l dist
cat dist/SHA256SUMS
echo "== dist/TESTED.txt (beside SHA256SUMS, in no zip and no sum)"
cat dist/TESTED.txt
cat "$work/untested" >&2
