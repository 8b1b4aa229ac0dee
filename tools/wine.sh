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
# Window frames. Wine draws title bars and borders itself (Decorated=N), so
# that they are there, and can be clicked, on a display without a window
# manager too. On such a display (the tests' Xvfb) Wine must also manage its
# windows itself (Managed=N): left to a window manager that is not there,
# every window hidden costs a two-second wait for it. On a desktop with a
# window manager (make run) the windows stay managed.
x11_setting() {  # name value
  grep -qs "^\"$1\"=\"$2\"" "$WINEPREFIX/user.reg" ||
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v "$1" /t REG_SZ /d "$2" /f >/dev/null 2>&1
}
x11_setting Decorated N
# Wine has no Courier New, the font of the text boxes: a monospaced stand-in
# with Cyrillic keeps passwords in columns.
if ! grep -qs '^"Courier New"="Liberation Mono"' "$WINEPREFIX/user.reg"; then
  wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "Courier New" /t REG_SZ /d "Liberation Mono" /f >/dev/null 2>&1
fi
if [ -n "${DISPLAY:-}" ]; then
  if xdotool get_num_desktops >/dev/null 2>&1; then x11_setting Managed Y; else x11_setting Managed N; fi
fi
exec wine "$@"
