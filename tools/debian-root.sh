#!/usr/bin/env bash
# Makes build/debian-N: a root of Debian release N (12 or 13) holding Wine
# and what the Windows suites run with (Xvfb, xdotool, python3, ctest,
# ImageMagick, a Russian locale), so that the tests run under that Debian's
# Wine on a host of the other release.
#   debian-root.sh N                  makes the root where needed, prints its folder
#   debian-root.sh N --run COMMAND... and runs COMMAND in it (tools/in-root.sh)
#
# The root is made with mmdebstrap from the apt source the host already uses,
# into a folder of its own (build/debian-N.making), in a mount and a PID
# namespace of its own: what mmdebstrap mounts there never reaches the host,
# and whatever it started ends with it. The root's stamp (.vantrel-root,
# what went into it: the suite, the package list below) is written last and
# read first, so a root is trusted only once it is whole; the new root is
# moved into place beside the old one, which is then removed. Folders are
# only removed through tools/clean.sh, which never reaches through a mount.
#
# A lock beside the root (debian-N.lock) is held shared for as long as a
# command uses the root and exclusive while it is made or replaced: two runs
# never make it at once, nor replace it under a suite that uses it.
# A stop (INT, TERM, HUP) at any step ends what ran and leaves no half-made
# root behind.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$here/tools/host.sh"
. "$here/tools/clean.sh"

release=${1:?usage: debian-root.sh 12|13 [--run COMMAND...]}
shift
suite=$(debian_codename "$release") || {
  echo "debian-root: no Debian release $release; the roots are of $(supported_hosts)" >&2
  exit 2
}
run=
if [ "${1:-}" = --run ]; then
  run=1
  shift
fi
# VANTREL_ROOTS names another folder for the roots (the tests of this script).
root=${VANTREL_ROOTS:-$here/build}/debian-$release

# What the Windows suites need, by its Debian 12 and 13 names alike.
packages=(wine wine64 fonts-wine fonts-liberation xvfb xdotool x11-utils
          python3 cmake imagemagick locales procps e2fsprogs)
# The 32-bit half of Wine comes too, for the 32-bit release's suites: run
# natively where the kernel runs 32-bit programs, through qemu-i386
# otherwise (tools/emulation.sh). The root of the release whose qemu-user
# the emulation takes also holds its qemu-i386, out of the package and not
# installed (/opt/qemu-user).
architectures=amd64,i386
packages+=(wine32:i386)
qemu=no qemu_hook=true
if [ "$release" = "$QEMU_RELEASE" ]; then
  qemu=yes
  qemu_hook="APT_CONFIG=\"\$MMDEBSTRAP_APT_CONFIG\" bash '$here/tools/emulation.sh' fetch \"\$1/opt/qemu-user\""
fi
stamp_text="suite=$suite architectures=$architectures packages=${packages[*]} locale=ru_RU.UTF-8 qemu-i386=$qemu"

say() { echo "debian-root: $*" >&2; }
fail() { echo "debian-root: $*" >&2; exit 1; }
# The VANTREL_WINES that leaves this root's Wine out.
skip="skip this Wine with VANTREL_WINES=$(host_wine || echo host)"

# Making and entering a root both need root and both namespaces; the same
# words refuse either.
[ "$(id -u)" = 0 ] ||
  fail "the Debian $release root is made and entered as root (mmdebstrap, unshare, chroot): run 'make test' as root, or $skip"
can_unshare() { unshare --mount --propagation private --pid --fork --kill-child true 2>/dev/null; }
unshare_refused="unshare (a mount and a PID namespace of its own) is refused here, so the Debian $release root can be neither made nor entered; $skip"

mkdir -p "$(dirname "$root")"
exec {lock}>>"$(realpath -m "$root").lock"
# Takes the root's lock (-s shared, -x exclusive), saying so while it waits.
# flock runs as a child that is waited for, so that a stop is heeded at once.
child=
take_lock() {
  flock -n "$1" "$lock" && return
  say "waiting for another run that is $( [ "$1" = -s ] && echo making || echo using) $root"
  flock "$1" "$lock" &
  child=$! child_ender=TERM
  wait "$child"
  child=
}
# Runs a command as a child that is waited for; a stop ends it: unshare,
# which heeds neither INT nor TERM, by KILL, and its PID namespace with it;
# anything else (in-root.sh, which ends its own namespaces) by TERM.
child_ender=TERM
waited() {
  child_ender=TERM
  [ "$1" != unshare ] || child_ender=KILL
  "$@" &
  child=$!
  local status=0
  wait "$child" || status=$?
  child=
  return $status
}
work=$root.making old=$root.old
making=
# Removes what a making leaves, whole or half-made; never the root in use.
tidy() {
  local folder status=0
  for folder in "$work" "$old"; do
    remove_folder "$folder" || status=1
  done
  return $status
}
stopped() {
  if [ -n "$child" ]; then
    kill -"$child_ender" "$child" 2>/dev/null || true
    wait "$child" 2>/dev/null || true
  fi
  [ -z "$making" ] || tidy || true
  say "stopped by SIG$1${making:+; nothing half-made was kept}"
}
. "$here/tools/stop.sh"
on_stop stopped
trap '[ -z "$making" ] || tidy || true' EXIT

whole() { [ -f "$root/.vantrel-root" ] && [ "$(cat "$root/.vantrel-root")" = "$stamp_text" ]; }

take_lock -s
if ! whole; then
  # Made, or made anew, by one run at a time; another run that made it
  # meanwhile is taken at its word.
  flock -u "$lock"
  take_lock -x
  if ! whole; then
    making=1
    say "making a Debian $release ($suite) root for its Wine in $root"
    # A making that was stopped left these; they were never trusted.
    tidy || fail "a making that was stopped left $work or $old with something mounted in it (see above)"

    mirror=$(host_debian_mirror) ||
      fail "no Debian mirror found in /etc/apt/sources.list or /etc/apt/sources.list.d; name one with VANTREL_DEBIAN_MIRROR=http://deb.debian.org/debian, or $skip"
    say "step 1/4: checking the mirror $mirror"
    answer=$(mktemp)
    waited python3 -c '
import sys, urllib.error, urllib.request
try:
    urllib.request.urlopen(sys.argv[1], timeout=30).read(1)
    print("ok")
except urllib.error.HTTPError as e:
    print(f"answers {e.code} ({e.reason}) for {sys.argv[1]}")
except Exception as e:
    reason = getattr(e, "reason", e)
    print(f"no answer ({reason})")
' "$mirror/dists/$suite/Release" >"$answer" 2>/dev/null || true
    said=$(cat "$answer"); rm -f "$answer"
    case $said in
      ok) ;;
      answers*) fail "the mirror $mirror $said: it has no $suite; name a Debian mirror that has it with VANTREL_DEBIAN_MIRROR, or $skip" ;;
      *) fail "the mirror $mirror does not answer for $suite: ${said:-no answer}; check the network or the host's apt sources, or $skip" ;;
    esac

    free_kib=$(df -Pk "$(dirname "$root")" | awk 'NR == 2 {print $4}')
    need_kib=$((4 * 1024 * 1024))
    [ "$free_kib" -ge "$need_kib" ] ||
      fail "the root needs about 2.2 GB and its making 4 GB free in $(dirname "$root"); only $((free_kib / 1024)) MB are free. Make room, or $skip"
    can_unshare || fail "$unshare_refused"
    command -v mmdebstrap >/dev/null || fail "mmdebstrap is missing: run 'make deps' (tools/install-deps.sh) first"

    say "step 2/4: downloading and unpacking $suite with ${packages[*]} (about 3 to 5 minutes, 2.2 GB)"
    # apt's own lines show the download: one line for each package fetched
    # and a total at the end; the rest of mmdebstrap's talk is kept out of
    # the way. The filter runs in the namespaces too, and ends with them.
    if ! waited unshare --mount --propagation private --pid --fork --kill-child --mount-proc \
           bash -c 'set -o pipefail
             mmdebstrap --verbose --variant=apt --architectures="$1" --include="$2" \
               --customize-hook="sed -i \"s/^# *\\(ru_RU.UTF-8 UTF-8\\)/\\1/\" \"\$1/etc/locale.gen\"" \
               --customize-hook="chroot \"\$1\" locale-gen" \
               --customize-hook="$6" \
               "$3" "$4" "deb $5 $3 main" 2>&1 |
             awk '\''/^(Get:|Fetched )/ { n++; if (n % 50 == 0 || /^Fetched /) print "debian-root:   " ($1 == "Fetched" ? $0 : n " packages fetched"); fflush(); next }
                  /^I: / { print "debian-root:   " substr($0, 4); fflush() }
                  /^E: / { print "debian-root: " $0; fflush() }'\'' >&2' \
           _ "$architectures" "$(IFS=,; echo "${packages[*]}")" "$suite" "$work" "$mirror" "$qemu_hook" ||
       [ ! -x "$work/usr/bin/ctest" ] || { [ "$qemu" = yes ] && [ ! -x "$work/opt/qemu-user/qemu-i386" ]; }; then
      fail "mmdebstrap could not make the root (see above); nothing was kept"
    fi

    say "step 3/4: checking its Wine"
    version=$(mktemp)
    waited bash "$here/tools/in-root.sh" "$work" /usr/lib/wine/wine64 --version >"$version" 2>/dev/null ||
      { rm -f "$version"; fail "the new root has no working 64-bit Wine; nothing was kept"; }
    say "  $(cat "$version")"
    rm -f "$version"

    say "step 4/4: putting it in place"
    echo "$stamp_text" >"$work/.vantrel-root"
    [ ! -e "$root" ] && [ ! -L "$root" ] || mv -T "$root" "$old"
    mv -T "$work" "$root"
    making=
    remove_folder "$old" || say "the old root is left in $old (see above)"
    say "done: $(du -sh "$root" | cut -f1) in $root"
  fi
  flock -s "$lock"
fi

[ -z "$run" ] || can_unshare || fail "$unshare_refused"
trap - EXIT INT TERM HUP
if [ -z "$run" ]; then
  echo "$root"
  exit 0
fi
# The shared lock is held by the open file, which the command inherits: for
# as long as anything of it runs.
exec bash "$here/tools/in-root.sh" "$root" "$@"
