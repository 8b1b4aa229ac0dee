#!/usr/bin/env bash
# Starts Vantrel under Wine on the user's display: the 32-bit release where
# this host runs 32-bit programs, the 64-bit flavour otherwise. The program
# is made for Russian Windows, so it runs under a Russian locale when one is
# installed (Wine then uses the Cyrillic code page and the authentic fonts).
# VANTREL_FLAVOUR=win32 (or win64) starts that flavour: the 32-bit release
# through qemu-i386 where the kernel runs no 32-bit code, as the tests run it.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/host.sh
choose_flavours
flavour=${VANTREL_FLAVOUR:-${FLAVOURS%% *}}
case $flavour in
  win32|win64) ;;
  *) echo "run-app: VANTREL_FLAVOUR must be win32 or win64, not '$flavour'" >&2; exit 2 ;;
esac
suite_plan "$flavour"
runner=()
case $SUITE_RUN in
  emulated) runner=(bash tools/emulation.sh run) ;;
  'left out') echo "run-app: $flavour cannot be started here: $SUITE_SAID" >&2; exit 1 ;;
esac
exe=$(flavour_dir "$flavour")/Vantrel11.exe
export VANTREL_WINE_ARCH=$flavour
have_ru_locale && export LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8

if [ -z "${DISPLAY:-}" ]; then
  cat <<EOT
Built $exe ($flavour), but there is no display to show it on (DISPLAY is not set).
To see it without a desktop, run it on a virtual screen and take a picture:
  VANTREL_WINE_ARCH=$flavour ${runner[*]}${runner:+ }xvfb-run -a -s '-screen 0 1280x1024x24' bash -c \\
    'bash tools/wine.sh $exe & sleep 5; import -window root vantrel.png; bash tools/wine.sh wineserver -k'
(the last step ends the program with the Wine server of its own prefix)
or copy $exe to a Windows machine and start it there.
EOT
  exit 0
fi

if [ "$flavour" = win64 ] && [ -n "$NO_WIN32" ]; then
  echo "Starting $exe (win64; the 32-bit release does not run here natively: $NO_WIN32; VANTREL_FLAVOUR=win32 make run starts it emulated) under Wine"
else
  echo "Starting $exe ($flavour, $SUITE_SAID) under Wine"
fi
echo "Its settings are kept in $(dirname "$exe")/Vantrel.ini"
exec "${runner[@]}" bash tools/wine.sh "$exe"
