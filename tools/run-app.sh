#!/usr/bin/env bash
# Starts Vantrel under Wine on the user's display. The program is made for
# Russian Windows, so it runs under a Russian locale when one is installed
# (Wine then uses the Cyrillic code page and the authentic bitmap fonts).
set -euo pipefail
cd "$(dirname "$0")/.."
exe=build/win/Vantrel11.exe

if locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$'; then
  export LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8
fi

if [ -z "${DISPLAY:-}" ]; then
  cat <<EOT
Built $exe, but there is no display to show it on (DISPLAY is not set).
To see it without a desktop, run it on a virtual screen and take a picture:
  xvfb-run -a -s '-screen 0 1280x1024x24' bash -c \\
    'bash tools/wine.sh $exe & sleep 5; import -window root vantrel.png; wait'
(close it from another shell with: pkill -f Vantrel11.exe)
or copy $exe to a Windows machine and start it there.
EOT
  exit 0
fi

echo "Starting $exe under Wine (settings are kept in build/win/Vantrel.ini)"
exec bash tools/wine.sh "$exe"
