# What this host offers, sourced by the scripts behind make.
#
# The program is built in
# two flavours from the same sources:
#   win32  build/win    i686, the release
#   win64  build/win64  x86_64, for hosts that run no 32-bit code
# After `choose_flavours`, FLAVOURS lists the flavours this host runs (win64
# always, win32 where a 32-bit program really starts) and NO_WIN32 says why
# win32 is left out, or is empty.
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

# The program is made for Russian Windows; Wine takes its code page from the
# locale, so it runs under ru_RU.UTF-8 wherever that locale is installed.
have_ru_locale() { locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$'; }

# Debian's code names for the releases whose Wine the tests use.
debian_codename() {
  case $1 in
    12) echo bookworm ;;
    13) echo trixie ;;
    *) return 1 ;;
  esac
}

# This host's Debian release (12, 13), from /etc/os-release.
host_debian_release() {
  (. /etc/os-release && echo "${VERSION_ID%%.*}")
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

# The Debian release whose Wine has this major version.
wine_release() {
  case $1 in
    8) echo 12 ;;
    10) echo 13 ;;
    *) return 1 ;;
  esac
}

# The major version of this host's own Wine.
host_wine() {
  case $(host_debian_release) in
    12) echo 8 ;;
    13) echo 10 ;;
  esac
}
