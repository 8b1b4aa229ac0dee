#!/usr/bin/env bash
# Builds Vantrel11.exe of the given flavours again, from a copy of these
# sources in a fresh folder, as somebody else would: in another time zone,
# under another umask, user and locale, with nothing of the caller's
# environment but PATH and the time stamp of the sources. Builds of one
# commit must give the same bytes; `make test` and `make dist` compare.
#
#   tools/rebuild.sh OUT 1|2 FLAVOUR...
#
# writes OUT/FLAVOUR/Vantrel11.exe as built, and in OUT/FLAVOUR/release/ the
# program and its debug information split apart for the release
# (tools/dist/split-debug.sh, in the same environment). 1 and 2 are two
# different environments, in two differently named folders. OUT is a new
# folder (or an empty one): what it holds is rebuild's own, removed and
# made anew as it goes, so a folder with anything in it is refused.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/tools/host.sh"
if [ -e "$1" ] && [ -n "$(ls -A "$1" 2>/dev/null || echo not-a-folder)" ]; then
  echo "rebuild: $1 is not a new or empty folder; give one that rebuild may fill" >&2
  exit 2
fi
out=$(mkdir -p "$1" && cd "$1" && pwd)
which=$2
shift 2
date=$(bash "$top/tools/source-date.sh")

case $which in
  1) dir=$out/work/src; build=build
     environment=(TZ=UTC0 LANG=C LC_ALL=C USER=builder LOGNAME=builder); mask=022 ;;
  2) dir="$out/work/another, longer folder/Vantrel sources"; build=out/release
     locale=C.UTF-8; have_ru_locale && locale=ru_RU.UTF-8
     environment=(TZ='<+14>-14' LANG=$locale LC_ALL=$locale USER=someone-else LOGNAME=someone-else); mask=077 ;;
  *) echo "rebuild: the environment is 1 or 2, not '$which'" >&2; exit 2 ;;
esac

rm -rf --one-file-system "$out/work"
mkdir -p "$dir" "$out/work/home" "$out/work/tmp"
tar -C "$top" --exclude=./build --exclude=./dist --exclude=./.git -cf - . | tar -C "$dir" -xf -
for flavour in "$@"; do
  toolchain=$(flavour_toolchain "$flavour")
  [ -n "$toolchain" ] || { echo "rebuild: no flavour '$flavour' (win32, win64)" >&2; exit 2; }
  log=$out/$flavour.log
  if ! (cd "$dir" && umask $mask &&
        env -i PATH="$PATH" HOME="$out/work/home" TMPDIR="$out/work/tmp" SOURCE_DATE_EPOCH="$date" \
          "${environment[@]}" bash -c '
            cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$2" &&
            cmake --build "$1" --target Vantrel11 &&
            bash tools/dist/split-debug.sh "$3" "$1/Vantrel11.exe" "$1/release"' \
          _ "$build" "$toolchain" "$flavour") >"$log" 2>&1; then
    tail -n 30 "$log" >&2
    echo "rebuild: building $flavour in $dir failed (log: $log)" >&2
    exit 1
  fi
  rm -rf --one-file-system "${out:?}/$flavour"
  mkdir -p "$out/$flavour"
  cp -R "$dir/$build/Vantrel11.exe" "$dir/$build/release" "$out/$flavour/"
  rm -rf --one-file-system "${dir:?}/$build"
done
rm -rf --one-file-system "$out/work"
