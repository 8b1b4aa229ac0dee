#!/usr/bin/env bash
# Installs what building and testing Vantrel needs on Debian 12, as root.
# Idempotent: when every tool is already present it only checks and returns.
set -euo pipefail

need=()
have_cmd() { command -v "$1" >/dev/null 2>&1; }
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

have_cmd cmake                      || need+=(cmake)
have_cmd ninja                      || need+=(ninja-build)
have_cmd g++                        || need+=(g++)
have_cmd clang++                    || need+=(clang)
have_pkg libclang-rt-14-dev         || need+=(libclang-rt-14-dev)
have_cmd i686-w64-mingw32-g++-posix || need+=(g++-mingw-w64-i686-posix)
have_cmd i686-w64-mingw32-windres   || need+=(binutils-mingw-w64-i686)
have_pkg googletest                 || need+=(googletest)
have_pkg libbenchmark-dev           || need+=(libbenchmark-dev)
have_cmd Xvfb                       || need+=(xvfb)
have_cmd xdotool                    || need+=(xdotool)
have_cmd import                     || need+=(imagemagick)
have_cmd python3                    || need+=(python3)
have_pkg wine32:i386                || need+=(wine wine32:i386)
have_cmd wine                       || need+=(wine)

if [ ${#need[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" != 0 ]; then
  echo "install-deps: missing ${need[*]}; run as root to install them" >&2
  exit 1
fi

echo "install-deps: installing ${need[*]}"
export DEBIAN_FRONTEND=noninteractive
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
fi
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
