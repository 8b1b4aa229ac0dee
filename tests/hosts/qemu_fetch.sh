#!/usr/bin/env bash
# qemu-i386 taken out of the qemu-user package that apt offers
# (tools/emulation.sh fetch), where the package lists are empty: they are
# refreshed once and the download is tried again; where that fails too, the
# refusal carries apt's own words, and so does the plan that leaves win32
# out. apt runs for real, on lists, a cache and sources of the test's own
# (APT_CONFIG) and a local archive with a stand-in qemu-user, offline; the
# host's lists are never read or written.
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
. "$top/tests/checks.sh"
tmp=$(mktemp -d)
trap 'rm -rf --one-file-system "$tmp"' EXIT

# The archive: a stand-in qemu-user whose qemu-i386 is a script.
mkdir -p "$tmp/pkg/DEBIAN" "$tmp/pkg/usr/bin" "$tmp/archive" "$tmp/empty-archive" "$tmp/none"
printf '#!/bin/sh\necho stand-in\n' >"$tmp/pkg/usr/bin/qemu-i386"
chmod 755 "$tmp/pkg/usr/bin/qemu-i386"
printf '%s\n' 'Package: qemu-user' 'Version: 1:10.0.0+standin' 'Architecture: all' \
  'Maintainer: Test <test@example.invalid>' 'Description: a stand-in' >"$tmp/pkg/DEBIAN/control"
deb=$tmp/archive/qemu-user_10.0.0_all.deb
dpkg-deb --build --root-owner-group "$tmp/pkg" "$deb" >/dev/null
{ dpkg-deb -f "$deb"
  echo "Filename: ./$(basename "$deb")"
  echo "Size: $(stat -c %s "$deb")"
  echo "SHA256: $(sha256sum "$deb" | cut -d ' ' -f 1)"
} >"$tmp/archive/Packages"
: >"$tmp/empty-archive/Packages"

# apt, all of whose state is the test's: lists that start empty, no
# installed packages, the host's configuration unread. apt-get itself is
# the real one, behind a stand-in that notes each call's verb.
: >"$tmp/status"
export APT_CONFIG=$tmp/apt.conf
cat >"$APT_CONFIG" <<EOF
Dir::State "$tmp/state/";
Dir::State::lists "$tmp/lists/";
Dir::State::status "$tmp/status";
Dir::Cache "$tmp/cache/";
Dir::Log "$tmp/state/log/";
Dir::Etc "$tmp/none/";
Dir::Etc::main "$tmp/none/apt.conf";
Dir::Etc::parts "$tmp/none/";
Dir::Etc::sourcelist "$tmp/sources.list";
Dir::Etc::sourceparts "$tmp/none/";
Dir::Etc::preferences "$tmp/none/preferences";
Dir::Etc::preferencesparts "$tmp/none/";
APT::Sandbox::User "$(id -un)";
EOF
mkdir -p "$tmp/bin"
printf '#!/bin/sh\necho "$1" >>"%s"\nexec %s "$@"\n' "$tmp/calls" "$(command -v apt-get)" >"$tmp/bin/apt-get"
chmod +x "$tmp/bin/apt-get"
export PATH=$tmp/bin:$PATH

# Each case: the archive the sources name, with fresh empty lists.
empty_lists() {
  rm -rf --one-file-system "$tmp/lists" "$tmp/cache" "$tmp/state" "$tmp/calls"
  mkdir -p "$tmp/lists/partial" "$tmp/cache" "$tmp/state"
  echo "deb [trusted=yes] file:$1 ./" >"$tmp/sources.list"
}
fetch() { bash "$top/tools/emulation.sh" fetch "$tmp/qemu" 2>"$tmp/said"; }
calls() { [ "$(paste -sd ' ' "$tmp/calls")" = "$1" ]; }
said() { [ "$(cat "$tmp/said")" = "$1" ]; }
nothing_left() { [ ! -e "$tmp/qemu" ]; }

empty_lists "$tmp/archive"
fetch; status=$?
check "empty lists: qemu-i386 is fetched" [ "$status" = 0 ]
check "after one refresh of the lists and a second try" calls 'download update download'
check "the package's own qemu-i386" cmp -s "$tmp/pkg/usr/bin/qemu-i386" "$tmp/qemu/qemu-i386"
check "and nothing else is left in the folder" [ "$(ls -A "$tmp/qemu")" = qemu-i386 ]
check "quietly" said ''
rm -rf --one-file-system "$tmp/qemu"

rm "$tmp/calls"
fetch
check "lists that offer it: fetched without a refresh" calls 'download'
rm -rf --one-file-system "$tmp/qemu"

empty_lists "$tmp/empty-archive"
fetch; status=$?
check "lists that stay without qemu-user: fetch fails" [ "$status" = 1 ]
check "after one refresh and a second try" calls 'download update download'
check "saying so in apt's own words" said "emulation: apt could not download Debian 13's qemu-user, also after refreshing its package lists (E: Unable to locate package qemu-user)"
check "and leaves no folder it made" nothing_left

empty_lists "$tmp/no-archive"
fetch; status=$?
check "lists that cannot be refreshed: fetch fails" [ "$status" = 1 ]
check "after one try to refresh them" calls 'download update'
check "saying what apt said of both, in one line" \
  grep -qx "emulation: apt could not download Debian 13's qemu-user (E: Unable to locate package qemu-user), nor refresh its package lists (E: .*$tmp/no-archive.*)" "$tmp/said"
check "and leaves no folder it made" nothing_left

# The plan of a Debian 13 host without 32-bit code whose lists stay empty:
# win32 is left out with apt's words, which the run prints at its start and
# records. The host is made Debian 13 by a stand-in os-release in a mount
# namespace of the test's own; the tools are a copy, so that what fetch
# makes goes to the test's folder.
mkdir -p "$tmp/tree"
cp -r "$top/tools" "$tmp/tree/"
printf '%s\n' 'PRETTY_NAME="Debian GNU/Linux 13 (trixie)"' 'ID=debian' 'VERSION_ID="13"' \
  'VERSION_CODENAME=trixie' >"$tmp/os-release"
empty_lists "$tmp/empty-archive"
if ! unshare --mount --propagation private true 2>/dev/null; then
  echo "not checked here: the plan's words on a Debian 13 host, which need a mount namespace of the test's own (unshare --mount is refused)"
elif refused=$(bash "$top/tools/emulation.sh" namespace); then
  planned=$(unshare --mount --propagation private bash -c '
    mount --bind "$1" /etc/os-release && . "$2/tools/host.sh" &&
    VANTREL_PRETEND_NO_32BIT=1 suite_plan win32 && echo "$SUITE_RUN|$SUITE_SAID"' _ "$tmp/os-release" "$tmp/tree")
  pretended=$(VANTREL_PRETEND_NO_32BIT=1 bash "$top/tools/runs-32bit.sh")
  check "the plan leaves win32 out, with what apt said" \
    [ "$planned" = "left out|$pretended, and no qemu-i386 to be had: apt could not download Debian 13's qemu-user, also after refreshing its package lists (E: Unable to locate package qemu-user)" ]
  check "after one refresh of the lists" calls 'download update download'
else
  echo "not checked here: the plan's words for a failed download, as this host refuses the emulation's namespace, which the plan names instead ($refused)"
fi
checked
