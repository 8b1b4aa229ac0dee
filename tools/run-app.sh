#!/usr/bin/env bash
# Starts Vantrel under Wine on the user's display: the 32-bit release where
# this host runs 32-bit programs, the 64-bit flavour otherwise. The program
# is made for Russian Windows, so it runs under a Russian locale when one is
# installed (Wine then uses the Cyrillic code page and the authentic fonts).
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/host.sh
choose_flavours
flavour=${FLAVOURS%% *}
exe=$(flavour_dir "$flavour")/Vantrel11.exe
export VANTREL_WINE_ARCH=$flavour
have_ru_locale && export LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8

if [ -z "${DISPLAY:-}" ]; then
  cat <<EOT
Built $exe ($flavour), but there is no display to show it on (DISPLAY is not set).
To see it without a desktop, run it on a virtual screen and take a picture:
  VANTREL_WINE_ARCH=$flavour xvfb-run -a -s '-screen 0 1280x1024x24' bash -c \\
    'bash tools/wine.sh $exe & sleep 5; import -window root vantrel.png; bash tools/wine.sh wineserver -k'
(the last step ends the program with the Wine server of its own prefix)
or copy $exe to a Windows machine and start it there.
EOT
  exit 0
fi

echo "Starting $exe ($flavour${NO_WIN32:+; the 32-bit release does not run here: $NO_WIN32}) under Wine"
echo "Its settings are kept in $(dirname "$exe")/Vantrel.ini"
exec bash tools/wine.sh "$exe"
