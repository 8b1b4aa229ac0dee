# What this host offers, sourced by the scripts behind make.
#
# The program is built in
# two flavours from the same sources:
#   win32  build/win    i686, the release
#   win64  build/win64  x86_64, for hosts that run no 32-bit code
# After `choose_flavours`, FLAVOURS lists the flavours this host runs
# natively (win64 always, win32 where a 32-bit program really starts) and
# NO_WIN32 says why win32 is not among them, or is empty. `suite_plan` says
# how the tests run each flavour, natively or through emulation.
flavour_dir() {
  case $1 in
    win32) echo build/win ;;
    win64) echo build/win64 ;;
  esac
}

flavour_toolchain() {
  case $1 in
    win32) echo cmake/mingw-i686.cmake ;;
    win64) echo cmake/mingw-x86_64.cmake ;;
  esac
}

# The prefix of the flavour's mingw-w64 tools (the toolchain file's
# VANTREL_TRIPLE), for the binutils that work on its programs.
flavour_triple() {
  case $1 in
    win32) echo i686-w64-mingw32 ;;
    win64) echo x86_64-w64-mingw32 ;;
  esac
}

choose_flavours() {
  local here
  here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
  FLAVOURS=win64
  if NO_WIN32=$(bash "$here/runs-32bit.sh"); then
    FLAVOURS="win32 win64"
  fi
}

# How the tests run a flavour on this host: sets SUITE_RUN to native,
# emulated or "left out", and SUITE_SAID to what the record says of it:
# "natively", "through qemu-i386 10.0.13 (the kernel runs no 32-bit code)"
# or why it is left out. win32 runs natively where the kernel runs 32-bit
# programs, otherwise through qemu-i386 where this host allows the
# emulation its namespace (the question of `tools/emulation.sh namespace`,
# asked first, in milliseconds) and an i386 program really runs that way;
# the Debian 13 root that brings qemu-i386 to a Debian 12 host must be made
# first.
suite_plan() {
  local here kernel emulation
  here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
  SUITE_RUN=native SUITE_SAID=natively
  [ "$1" = win32 ] || return 0
  kernel=$(bash "$here/runs-32bit.sh") && return 0
  if emulation=$(bash "$here/emulation.sh" check); then
    SUITE_RUN=emulated
    case $kernel in
      *'the kernel refuses them'*) SUITE_SAID="through $emulation (the kernel runs no 32-bit code)" ;;
      *) SUITE_SAID="through $emulation ($kernel)" ;;
    esac
  else
    SUITE_RUN='left out' SUITE_SAID="$kernel, and $emulation"
  fi
}

# The program is made for Russian Windows; Wine takes its code page from the
# locale, so it runs under ru_RU.UTF-8 wherever that locale is installed.
have_ru_locale() { locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$'; }

# The Debian releases whose Wine the tests use, one a row: release, code
# name, the major version of its Wine. Every script and message takes them
# from here.
DEBIAN_RELEASES=(
  '12 bookworm 8'
  '13 trixie 10'
)

# A release's code name or Wine: `release_field 13 codename` (or wine).
release_field() {
  local row fields
  for row in "${DEBIAN_RELEASES[@]}"; do
    read -ra fields <<<"$row"
    [ "${fields[0]}" = "$1" ] || continue
    case $2 in
      codename) echo "${fields[1]}" ;;
      wine) echo "${fields[2]}" ;;
    esac
    return 0
  done
  return 1
}

# The Debian release whose Wine has this major version.
wine_release() {
  local row fields
  for row in "${DEBIAN_RELEASES[@]}"; do
    read -ra fields <<<"$row"
    [ "${fields[2]}" = "$1" ] || continue
    echo "${fields[0]}"
    return 0
  done
  return 1
}

debian_codename() { release_field "$1" codename; }

# The release whose qemu-user (10.0, static binaries) runs the 32-bit
# programs where the kernel runs none (tools/emulation.sh).
QEMU_RELEASE=13

# Every Wine of the table, "8 10", as VANTREL_WINES takes them.
known_wines() {
  local row fields wines=()
  for row in "${DEBIAN_RELEASES[@]}"; do
    read -ra fields <<<"$row"
    wines+=("${fields[2]}")
  done
  echo "${wines[*]}"
}

# "Debian 12 (bookworm, Wine 8) and Debian 13 (trixie, Wine 10)".
supported_hosts() {
  local row fields said=
  for row in "${DEBIAN_RELEASES[@]}"; do
    read -ra fields <<<"$row"
    said+="${said:+ and }Debian ${fields[0]} (${fields[1]}, Wine ${fields[2]})"
  done
  echo "$said"
}

# This host's Debian release (12, 13), or nothing and exit 1 where the host
# is no release of the table (Debian testing or sid, another system).
host_debian_release() {
  local release
  release=$( (. /etc/os-release 2>/dev/null && [ "${ID:-}" = debian ] && echo "${VERSION_ID:-}") ) || return 1
  release=${release%%.*}
  release_field "$release" codename >/dev/null || return 1
  echo "$release"
}

# The major version of this host's own Wine, or exit 1 off the table.
host_wine() {
  local release
  release=$(host_debian_release) || return 1
  release_field "$release" wine
}

# What a host off the table is told, by whatever script meets it first.
unsupported_host() {
  local name
  name=$( (. /etc/os-release 2>/dev/null && echo "${PRETTY_NAME:-$ID}") || echo 'an unknown system')
  cat <<EOT
This host is $name. The Windows suites run under the Wines of
$(supported_hosts), on a host of either release.
Elsewhere, run them under this host's own Wine alone, with the packages of
tools/install-deps.sh installed by hand: VANTREL_WINES=host make test
EOT
}

# The main Debian archive among the host's apt sources (deb822 or one-line),
# or VANTREL_DEBIAN_MIRROR where that is set.
host_debian_mirror() {
  if [ -n "${VANTREL_DEBIAN_MIRROR:-}" ]; then
    echo "${VANTREL_DEBIAN_MIRROR%/}"
    return
  fi
  local codename uri
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  uri=$(awk -v suite="$codename" '
      /^URIs:/ { uri = $2 }
      /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == suite) { print uri; exit } }
    ' /etc/apt/sources.list.d/*.sources 2>/dev/null)
  [ -n "$uri" ] || uri=$(awk -v suite="$codename" '$1 == "deb" && $3 == suite { print $2; exit }' \
      /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null)
  [ -n "$uri" ] || return 1
  echo "${uri%/}"
}

# The environment every Wine of the tests runs with, the host's own or a
# root's alike, so that a difference between the Wines is never one of the
# environment: a fixed PATH, HOME and LANG, and the variables that steer the
# tests. Sets WINE_ENV, NAME=VALUE words for `env -i`.
wine_env() {
  local name
  WINE_ENV=(PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "HOME=${HOME:-/root}" "LANG=${LANG:-C.UTF-8}")
  while IFS= read -r name; do
    WINE_ENV+=("$name=${!name}")
  done < <(compgen -e | grep -E '^(VANTREL_|WINE|CTEST_|DISPLAY$|XAUTHORITY$|LC_ALL$|CI$|TZ$|SOURCE_DATE_EPOCH$)' || true)
}

# The room on the disk, in MB, that a test run still needs in build folder
# $1, its Wine prefixes named $2<Wine>-<flavour>, under the Wines $3...: the
# builds with a margin, each other release's root not made yet, and for each
# Wine and flavour a prefix not made yet (those made beside it share Wine's
# files with it: tools/share-prefix.sh). From a first run on Debian 12:
# the Debian 13 root 2.2 GB, a prefix 0.6-0.8 GB, the builds 0.2 GB.
space_needed_mb() {
  local build=$1 stem=$2 wine release flavour needed=800 host
  shift 2
  host=$(host_debian_release || echo host)
  declare -A counted=()
  for wine in "$@"; do
    release=$(wine_release "$wine" 2>/dev/null) || release=host
    if [ "$release" != host ] && [ "$release" != "$host" ] &&
       [ -z "${counted[$release]:-}" ] && [ ! -d "$build/debian-$release" ]; then
      counted[$release]=1
      needed=$((needed + 2500))
    fi
    for flavour in win32 win64; do
      [ -f "$stem$wine-$flavour/.vantrel-made" ] || needed=$((needed + 900))
    done
  done
  echo "$needed"
}
