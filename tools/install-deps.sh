#!/usr/bin/env bash
# Installs what building and testing Vantrel needs on Debian 12 or 13, as
# root, down to every command that a test calls, so that a system holding
# only the packages of priority "required" (a container's base image) gets
# all of it. Idempotent: when every tool is already present it only checks
# and returns. Each package goes by a name that both releases know.
set -euo pipefail
. "$(dirname "$0")/host.sh"

need=()
have_cmd() { command -v "$1" >/dev/null 2>&1; }
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

have_cmd cmake                      || need+=(cmake)
have_cmd ninja                      || need+=(ninja-build)
have_cmd g++                        || need+=(g++)
have_cmd clang++                    || need+=(clang)
have_pkg libclang-rt-dev            || need+=(libclang-rt-dev)  # libFuzzer, for clang 14 or 19
have_cmd i686-w64-mingw32-g++-posix || need+=(g++-mingw-w64-i686-posix)
have_cmd i686-w64-mingw32-windres   || need+=(binutils-mingw-w64-i686)
have_cmd x86_64-w64-mingw32-g++-posix || need+=(g++-mingw-w64-x86-64-posix)
have_cmd x86_64-w64-mingw32-windres || need+=(binutils-mingw-w64-x86-64)
have_pkg googletest                 || need+=(googletest)
have_pkg libbenchmark-dev           || need+=(libbenchmark-dev)
have_cmd Xvfb                       || need+=(xvfb)
have_cmd xdotool                    || need+=(xdotool)
have_cmd import                     || need+=(imagemagick)
have_cmd python3                    || need+=(python3)
have_pkg wine32:i386                || need+=(wine wine32:i386)
have_cmd wine                       || need+=(wine)
have_pkg wine64                     || need+=(wine64)
have_pkg fonts-wine                 || need+=(fonts-wine)   # MS Sans Serif, Courier, Marlett for Wine
have_pkg fonts-liberation           || need+=(fonts-liberation)  # stands in for Courier New under Wine
have_cmd mmdebstrap                 || need+=(mmdebstrap)  # the other Debian's Wine, in a root of its own
have_cmd git                        || need+=(git)         # the test record names the commit
have_cmd chattr                     || need+=(e2fsprogs)   # a settings file the system will not let be written
for cmd in flock unshare setsid setpriv findmnt; do        # the roots, their locks and their tests
  have_cmd $cmd || { need+=(util-linux); break; }
done
have_cmd mount                      || need+=(mount)
have_cmd xwininfo                   || need+=(x11-utils)
have_cmd ps                         || need+=(procps)
have_cmd timeout                    || need+=(coreutils)

have_cmd locale-gen || need+=(locales)

# The program is made for Russian Windows; Wine takes its code page from the
# locale, so tests run it under ru_RU.UTF-8 as well as C.
generate_ru_locale() {
  have_ru_locale && return 0
  sed -i 's/^# *\(ru_RU.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^ru_RU.UTF-8 UTF-8' /etc/locale.gen || echo 'ru_RU.UTF-8 UTF-8' >>/etc/locale.gen
  locale-gen >/dev/null
}

if [ ${#need[@]} -eq 0 ]; then
  [ "$(id -u)" != 0 ] || generate_ru_locale
  exit 0
fi

if [ "$(id -u)" != 0 ]; then
  echo "install-deps: missing ${need[*]}; run as root to install them" >&2
  exit 1
fi
if ! host_debian_release >/dev/null; then
  unsupported_host >&2
  echo "install-deps: missing here: ${need[*]} (by their Debian names)" >&2
  exit 1
fi

echo "install-deps: installing ${need[*]}"
export DEBIAN_FRONTEND=noninteractive
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
fi
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
generate_ru_locale
