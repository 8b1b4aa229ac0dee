#!/usr/bin/env bash
# `make dist`, after both flavours are built: packs dist/ (a zip per flavour
# and SHA256SUMS), then builds both programs once more, elsewhere and as
# somebody else (tools/rebuild.sh), packs those as well and checks that every
# sum is the same.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/host.sh
export SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH=$(bash tools/source-date.sh)

if [ -e .git ] && [ -n "$(git status --porcelain --untracked-files=no 2>/dev/null)" ]; then
  echo "dist: WARNING: the sources differ from commit $(git rev-parse --short HEAD);" \
       "nobody can rebuild this release from a commit" >&2
fi
flavours=(win32 win64)
programs=()
for flavour in "${flavours[@]}"; do
  programs+=("$flavour=$(flavour_dir "$flavour")/Vantrel11.exe")
done
stamp=$(date -u -d "@$SOURCE_DATE_EPOCH" '+%Y-%m-%d %H:%M:%S UTC')
echo "== packing dist/, stamped $SOURCE_DATE_EPOCH ($stamp)"
rm -rf dist
python3 tools/dist/package.py --time "$SOURCE_DATE_EPOCH" --out dist "${programs[@]}"

echo "== building ${flavours[*]} again in another folder, time zone, umask and user"
again=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-dist.XXXXXX")
trap 'rm -rf "$again"' EXIT
bash tools/rebuild.sh "$again" 2 "${flavours[@]}"
programs=()
for flavour in "${flavours[@]}"; do
  programs+=("$flavour=$again/$flavour/Vantrel11.exe")
done
python3 tools/dist/package.py --time "$SOURCE_DATE_EPOCH" --out "$again/dist" "${programs[@]}"
if ! diff dist/SHA256SUMS "$again/dist/SHA256SUMS"; then
  echo "dist: FAILED: the second build differs (above: < this build, > the second)" >&2
  exit 1
fi

echo "== dist/ (the second build gave the same sums), built with"
for flavour in "${flavours[@]}"; do
  triple=$(sed -n 's/^set(VANTREL_TRIPLE \(.*\))$/\1/p' "$(flavour_toolchain "$flavour")")
  echo "   $("$triple-g++-posix" --version | head -n 1); $("$triple-ld" --version | head -n 1)"
done
ls -l dist
cat dist/SHA256SUMS
