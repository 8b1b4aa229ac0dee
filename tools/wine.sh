#!/usr/bin/env bash
# Runs a Windows program under the project's own Wine prefix, quietly.
# VANTREL_WINE_ARCH picks the flavour: win32 (default) or win64. Each flavour
# has a prefix of its own (build/wine-win32, build/wine-win64). The 64-bit
# flavour is started through Wine's 64-bit loader itself: Debian's `wine`
# wrapper takes the 32-bit loader whenever wine32 is installed, even on a
# host that cannot run it.
# `wine.sh wineserver ARGS` runs the flavour's wineserver instead.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
arch=${VANTREL_WINE_ARCH:-win32}
case $arch in
  win32) loader=/usr/lib/wine/wine;   server=/usr/lib/wine/wineserver32 ;;
  win64) loader=/usr/lib/wine/wine64; server=/usr/lib/wine/wineserver64 ;;
  *) echo "wine.sh: VANTREL_WINE_ARCH must be win32 or win64, not '$arch'" >&2; exit 2 ;;
esac
export WINEARCH=$arch WINELOADER=$loader WINESERVER=$server
export WINEPREFIX=${WINEPREFIX:-$here/build/wine-$arch}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
if [ "${1:-}" = wineserver ]; then
  shift
  exec "$server" "$@"
fi
wine() { "$loader" "$@"; }
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  wine wineboot --init >/dev/null 2>&1
  "$server" -w
fi
# Wine's own bitmap and TrueType fonts (MS Sans Serif for every code page,
# Courier, Tahoma) are not found unless they sit in the prefix's Fonts folder;
# without them everything falls back to a much wider font.
fonts=$WINEPREFIX/drive_c/windows/Fonts
if [ -d /usr/share/wine/fonts ] && [ ! -f "$fonts/sserifer.fon" ]; then
  mkdir -p "$fonts"
  cp -n /usr/share/wine/fonts/* "$fonts/" 2>/dev/null || true
fi
wine_setting() {  # key name value: a text value under HKCU\Software\Wine\<key>
  grep -qs "^\"$2\"=\"$3\"" "$WINEPREFIX/user.reg" ||
    wine reg add "HKCU\\Software\\Wine\\$1" /v "$2" /t REG_SZ /d "$3" /f >/dev/null 2>&1
}
# Window frames. Wine draws title bars and borders itself (Decorated=N), so
# that they are there, and can be clicked, on a display without a window
# manager too. On such a display (the tests' Xvfb) Wine must also manage its
# windows itself (Managed=N): left to a window manager that is not there,
# every window hidden costs a two-second wait for it. On a desktop with a
# window manager (make run) the windows stay managed.
x11_setting() { wine_setting 'X11 Driver' "$@"; }
x11_setting Decorated N
# Wine has neither Courier New (the text boxes: passwords stay in columns) nor
# Times New Roman (the program's name in the help window): Liberation's fonts,
# with Cyrillic, stand in for them.
wine_setting 'Fonts\Replacements' "Courier New" "Liberation Mono"
wine_setting 'Fonts\Replacements' "Times New Roman" "Liberation Serif"
if [ -n "${DISPLAY:-}" ]; then
  if xdotool get_num_desktops >/dev/null 2>&1; then x11_setting Managed Y; else x11_setting Managed N; fi
fi
exec "$loader" "$@"
