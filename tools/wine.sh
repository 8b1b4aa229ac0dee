#!/usr/bin/env bash
# Runs a Windows program under the project's own Wine prefix, quietly.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$here/build/wineprefix}
export WINEARCH=win32
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  wineboot --init >/dev/null 2>&1
  wineserver -w
fi
# Wine's own bitmap and TrueType fonts (MS Sans Serif for every code page,
# Courier, Tahoma) are not found unless they sit in the prefix's Fonts folder;
# without them everything falls back to a much wider font.
fonts=$WINEPREFIX/drive_c/windows/Fonts
if [ -d /usr/share/wine/fonts ] && [ ! -f "$fonts/sserifer.fon" ]; then
  mkdir -p "$fonts"
  cp -n /usr/share/wine/fonts/* "$fonts/" 2>/dev/null
fi
# Without a window manager (Xvfb) nobody draws the windows' frames: let Wine
# draw title bars and borders itself, so that end-to-end tests can click them.
if ! grep -qs '^"Decorated"="N"' "$WINEPREFIX/user.reg"; then
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f >/dev/null 2>&1
fi
exec wine "$@"
