#!/usr/bin/env bash
# 32-bit (i386) programs on a host whose kernel runs none: each goes to
# qemu-i386's user emulation, registered in the binfmt_misc of a user
# namespace of our own. Since Linux 6.7 every user namespace may mount a
# binfmt_misc instance of its own, so the host's stays as it was: neither
# mounted nor registered in, and nothing of it outlives the namespace.
#
#   emulation.sh namespace      exits 0 where this host lets a process make a user
#                               namespace and mount a binfmt_misc in it; else exits 1
#                               saying in one line why not, as the check does
#   emulation.sh qemu           prints the path of a static qemu-i386, or exits 1
#                               saying in one line why there is none
#   emulation.sh check          exits 0 printing "qemu-i386 VERSION" where an i386
#                               program really runs through it here; else exits 1
#                               saying in one line why not
#   emulation.sh run COMMAND... runs COMMAND in such a namespace (the caller checks
#                               first; where the namespace is refused it fails at once)
#   emulation.sh fetch DIR      takes qemu-i386 out of the qemu-user package that apt
#                               offers into DIR, without installing the package
#
# qemu-i386 is Debian 13's (QEMU_RELEASE in tools/host.sh), whose binaries
# are static: on a Debian 13 host it comes from the host's own package, on
# another host from the project's Debian 13 root (tools/debian-root.sh puts
# it there). Debian 12's costs about a minute of CPU for each Wine process.
# The package is never installed: its trigger would have the host's systemd
# load every registration of /usr/lib/binfmt.d.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$here/tools/host.sh"

# The i386 ELF magic and mask of qemu's own binfmt.d entry: executables and
# shared objects for the 80386. F opens qemu-i386 at registration, so it is
# found from inside a root as well.
magic='\x7f\x45\x4c\x46\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
mask='\xff\xff\xff\xff\xff\xfe\xfe\xfc\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'

# Runs an apt command quietly; where it fails, prints apt's own error lines
# joined into one ("E: Unable to locate package qemu-user").
apt_quietly() {
  local said status=0
  said=$("$@" 2>&1 </dev/null) || status=$?
  [ "$status" != 0 ] || return 0
  said=$( (grep '^E: ' <<<"$said" || tail -n 1 <<<"$said") | paste -sd '\t' | sed 's/\t/; /g')
  echo "${said:-$1 $2 ended with exit $status}"
  return 1
}

# Lists that are empty or stale offer no qemu-user, or one that the mirror
# no longer holds: they are refreshed once and the download is tried again
# before fetch gives up, saying in one line what apt said.
fetch() {
  local dir=$1 download said updated made=
  [ -d "$dir" ] || made=1
  mkdir -p "$dir"
  download=$(mktemp -d "$dir/.download.XXXXXX")
  if ! said=$(cd "$download" && apt_quietly apt-get download -q qemu-user); then
    if ! updated=$(apt_quietly apt-get update -q); then
      said="apt could not download Debian $QEMU_RELEASE's qemu-user ($said), nor refresh its package lists ($updated)"
    elif ! said=$(cd "$download" && apt_quietly apt-get download -q qemu-user); then
      said="apt could not download Debian $QEMU_RELEASE's qemu-user, also after refreshing its package lists ($said)"
    else
      said=
    fi
    if [ -n "$said" ]; then
      rm -rf --one-file-system "$download"
      [ -z "$made" ] || rmdir "$dir"
      echo "emulation: $said" >&2
      return 1
    fi
  fi
  dpkg-deb --fsys-tarfile "$download"/qemu-user_*.deb | tar -x -O ./usr/bin/qemu-i386 >"$download/qemu-i386"
  chmod 755 "$download/qemu-i386"
  mv -f "$download/qemu-i386" "$dir/qemu-i386"
  rm -rf --one-file-system "$download"
}

# Where qemu-i386 is, taken from the host's package or the root; nothing is
# made or downloaded but on a Debian 13 host, into build/qemu-user.
qemu() {
  local release root said
  release=$(host_debian_release || true)
  if [ "$release" = "$QEMU_RELEASE" ]; then
    root=$here/build/qemu-user
    if [ ! -x "$root/qemu-i386" ] && ! said=$(fetch "$root" 2>&1 >/dev/null); then
      echo "no qemu-i386 to be had: ${said#emulation: }"
      return 1
    fi
    echo "$root/qemu-i386"
    return 0
  fi
  root=${VANTREL_ROOTS:-$here/build}/debian-$QEMU_RELEASE
  if [ -x "$root/opt/qemu-user/qemu-i386" ]; then
    echo "$root/opt/qemu-user/qemu-i386"
    return 0
  fi
  echo "no qemu-i386 to be had: it comes from the Debian $QEMU_RELEASE root, which is not made (a run with its Wine, VANTREL_WINES=$(release_field "$QEMU_RELEASE" wine), makes it)"
  return 1
}

# The one question of whether the emulation can run here, which the plan
# (check), run and the emulation's test ask alike: may a process of this host
# make a user namespace and mount a binfmt_misc of its own in it? Answers
# nothing, or why not in one line. Many hosts refuse user namespaces: a
# chroot (the kernel refuses them to a chrooted process), a container under
# the usual seccomp profile, a system where the administrator turned them off.
refused_namespace() {
  local said
  if ! said=$(unshare --user --map-root-user true 2>&1); then
    said=${said##*$'\n'}
    echo "unshare of a user namespace is refused here (${said##*: })"
  elif ! said=$(unshare --user --map-root-user --mount --propagation private --pid --fork --kill-child --mount-proc \
                  mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc 2>&1); then
    said=${said##*$'\n'}
    if [ "$(printf '%s\n' "$(uname -r)" 6.7 | sort -V | head -1)" != 6.7 ]; then
      echo "Linux $(uname -r) gives no user namespace a binfmt_misc of its own (6.7 and later do)"
    else
      echo "a user namespace here may not mount a binfmt_misc of its own (${said##*: })"
    fi
  fi
}

namespaces= helper= talk=
# What a stop or the end leaves: nothing of the namespace, the helper or
# its folder.
end_run() {
  if [ -n "$namespaces" ]; then
    kill -KILL "$namespaces" 2>/dev/null || true
    wait "$namespaces" 2>/dev/null || true
  fi
  if [ -n "$helper" ]; then
    kill "$helper" 2>/dev/null || true
    wait "$helper" 2>/dev/null || true
  fi
  [ -z "$talk" ] || rm -rf --one-file-system "$talk"
}
# unshare heeds neither INT nor TERM: a stop of this script kills it, and
# with it its PID namespace, all that runs there and every mount of it. The
# traps are set before anything starts, so that no stop finds a part of the
# run without them.
. "$here/tools/stop.sh"
on_stop end_run
run() {
  local qemu status=0 refused
  refused=$(refused_namespace)
  [ -z "$refused" ] || { echo "emulation: $refused" >&2; return 1; }
  qemu=$(qemu) || { echo "emulation: $qemu" >&2; return 1; }
  # What needs the host's own namespace is asked of a helper outside it
  # (tools/write-protect.py), on a socket in a folder of the work tree, which
  # a Debian root shares at the same path.
  mkdir -p "$here/build"
  talk=$(mktemp -d "$here/build/.emulation.XXXXXX")
  python3 "$here/tools/write-protect.py" "$talk/write-protect" &
  helper=$!
  until [ -S "$talk/write-protect" ]; do
    kill -0 "$helper" 2>/dev/null || { echo "emulation: the write-protect helper did not start" >&2; end_run; return 1; }
    sleep 0.05
  done
  VANTREL_WRITE_PROTECT=$talk/write-protect \
  unshare --user --map-root-user --mount --propagation private --pid --fork --kill-child --mount-proc bash -c '
    set -e
    mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
    printf "%s" ":vantrel-i386:M::$1:$2:$3:F" >/proc/sys/fs/binfmt_misc/register
    shift 3
    exec "$@"' _ "$magic" "$mask" "$qemu" "$@" <&0 &
  namespaces=$!
  wait "$namespaces" || status=$?
  namespaces=
  end_run
  return $status
}

namespace() {
  local refused
  refused=$(refused_namespace)
  [ -z "$refused" ] || { echo "no emulation: $refused"; return 1; }
}

check() {
  local qemu probe status=0 said
  namespace || return 1
  qemu=$(qemu) || { echo "$qemu"; return 1; }
  probe=$(mktemp)
  python3 "$here/tools/i386-probe.py" exit "$probe"
  said=$(run "$probe" 2>&1) || status=$?
  rm -f "$probe"
  if [ "$status" != 32 ]; then
    echo "no emulation: an i386 program did not run through $qemu (${said:-exit $status})"
    return 1
  fi
  "$qemu" --version | sed -n '1s/^qemu-i386 version \([^ ]*\).*/qemu-i386 \1/p'
}

case ${1:-} in
  namespace) namespace ;;
  qemu) qemu ;;
  check) check ;;
  run) shift; run "$@" ;;
  fetch) fetch "${2:?usage: emulation.sh fetch DIR}" ;;
  *) echo "usage: emulation.sh namespace|qemu|check|run COMMAND...|fetch DIR" >&2; exit 2 ;;
esac
