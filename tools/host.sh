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
