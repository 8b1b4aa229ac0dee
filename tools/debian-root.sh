#!/usr/bin/env bash
# Makes build/debian-N: a root of Debian release N (12 or 13) holding Wine
# and what the Windows suites run with (Xvfb, xdotool, python3, ctest,
# ImageMagick, a Russian locale), so that the tests run under that Debian's
# Wine on a host of the other release. Prints the root's folder.
#
# The root is made with mmdebstrap from the apt source the host already uses,
# into a folder of its own, and only moved into place once it is complete and
# its locale is made: a folder build/debian-N is always whole. It is made anew
# only when what goes into it (the suite, the package list below) changes;
# its stamp file records that.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$here/tools/host.sh"

release=${1:?usage: debian-root.sh 12|13}
suite=$(debian_codename "$release") || { echo "debian-root: no Debian release $release" >&2; exit 2; }
# VANTREL_ROOTS names another folder for the roots (the tests of this script).
root=${VANTREL_ROOTS:-$here/build}/debian-$release

# What the Windows suites need, by its Debian 12 and 13 names alike.
packages=(wine wine64 fonts-wine fonts-liberation xvfb xdotool x11-utils
          python3 cmake imagemagick locales procps e2fsprogs)
# Where this host runs 32-bit programs, the 32-bit half of Wine comes too, so
# that the 32-bit release is tested under this Wine as well.
architectures=amd64
if bash "$here/tools/runs-32bit.sh" >/dev/null; then
  architectures=amd64,i386
  packages+=(wine32:i386)
fi
stamp_text="suite=$suite architectures=$architectures packages=${packages[*]} locale=ru_RU.UTF-8"

if [ -f "$root/.vantrel-root" ] && [ "$(cat "$root/.vantrel-root")" = "$stamp_text" ]; then
  echo "$root"
  exit 0
fi

say() { echo "debian-root: $*" >&2; }
fail() { echo "debian-root: $*" >&2; exit 1; }

say "making a Debian $release ($suite) root for its Wine in $root"
[ "$(id -u)" = 0 ] ||
  fail "making the root needs root (mmdebstrap, chroot): run 'make test' as root, or skip this Wine with VANTREL_WINES=$(host_wine)"
# A half-made root from a run that was stopped is never trusted: it is
# removed here, and the new one is made beside the old.
work=$root.making
rm -rf "$work"
trap "rm -rf \"$work\"" EXIT
unshare --mount true 2>/dev/null ||
  fail "unshare --mount is refused here, so the root cannot be entered; skip this Wine with VANTREL_WINES=$(host_wine)"
command -v mmdebstrap >/dev/null || fail "mmdebstrap is missing: run 'make deps' (tools/install-deps.sh) first"

mirror=$(host_debian_mirror) || fail "no Debian mirror found in /etc/apt/sources.list or /etc/apt/sources.list.d"
say "step 1/4: checking the mirror $mirror"
if ! python3 - "$mirror/dists/$suite/Release" <<'EOF' 2>/dev/null; then
import sys, urllib.request
urllib.request.urlopen(sys.argv[1], timeout=30).read(1)
EOF
  fail "the mirror $mirror does not answer for $suite; check the network or the host's apt sources, or skip this Wine with VANTREL_WINES=$(host_wine)"
fi

mkdir -p "$(dirname "$root")"
free_kib=$(df -Pk "$(dirname "$root")" | awk 'NR == 2 {print $4}')
need_kib=$((3 * 1024 * 1024))
[ "$free_kib" -ge "$need_kib" ] ||
  fail "the root needs about 1.5 GB and its making 3 GB free in $(dirname "$root"); only $((free_kib / 1024)) MB are free. Make room, or skip this Wine with VANTREL_WINES=$(host_wine)"


say "step 2/4: downloading and unpacking $suite with ${packages[*]} (about 3 minutes, 1.4 GB)"
# apt's own lines show the download: one line for each package fetched and a
# total at the end; the rest of mmdebstrap's talk is kept out of the way.
if ! mmdebstrap --verbose --variant=apt --architectures="$architectures" --include="$(IFS=,; echo "${packages[*]}")" \
       --customize-hook='sed -i "s/^# *\(ru_RU.UTF-8 UTF-8\)/\1/" "$1/etc/locale.gen"' \
       --customize-hook='chroot "$1" locale-gen' \
       "$suite" "$work" "deb $mirror $suite main" 2>&1 |
     awk '/^(Get:|Fetched )/ { n++; if (n % 50 == 0 || /^Fetched /) print "debian-root:   " ($1 == "Fetched" ? $0 : n " packages fetched"); fflush(); next }
          /^I: / { print "debian-root:   " substr($0, 4); fflush() }
          /^E: / { print "debian-root: " $0; fflush() }' >&2 ||
   [ ! -x "$work/usr/bin/ctest" ]; then
  fail "mmdebstrap could not make the root (see above); nothing was kept"
fi

say "step 3/4: checking its Wine"
wine_version=$(bash "$here/tools/in-root.sh" "$work" /usr/lib/wine/wine64 --version 2>/dev/null) ||
  fail "the new root has no working 64-bit Wine; nothing was kept"
say "  $wine_version"

say "step 4/4: putting it in place"
echo "$stamp_text" >"$work/.vantrel-root"
rm -rf "$root"
mv "$work" "$root"
trap - EXIT
say "done: $(du -sh "$root" | cut -f1) in $root"
echo "$root"
