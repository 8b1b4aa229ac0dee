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
# Settings under HKCU\Software\Wine, each "key|name|value" (text values).
# Window frames: Wine draws title bars and borders itself (Decorated=N), so
# that they are there, and can be clicked, on a display without a window
# manager too. Wine has neither Courier New (the text boxes: passwords stay in
# columns) nor Times New Roman (the program's name in the help window):
# Liberation's fonts, with Cyrillic, stand in for them.
settings=(
  'X11 Driver|Decorated|N'
  'Fonts\Replacements|Courier New|Liberation Mono'
  'Fonts\Replacements|Times New Roman|Liberation Serif'
)
# On a display without a window manager (the tests' Xvfb) Wine must also
# manage its windows itself (Managed=N): left to a window manager that is not
# there, every window hidden costs a two-second wait for it. On a desktop
# with a window manager (make run) the windows stay managed.
if [ -n "${DISPLAY:-}" ]; then
  if xdotool get_num_desktops >/dev/null 2>&1; then managed=Y; else managed=N; fi
  settings+=("X11 Driver|Managed|$managed")
fi
# Sets what user.reg does not hold yet. Each `reg add` is a Wine process of
# its own, so this is done once: the prefix is made with every setting, and
# Wine's server writes them to user.reg before anything else starts. A
# setting that cannot be set stops the start, with what Wine said.
apply_settings() {
  local setting key name value output
  for setting in "${settings[@]}"; do
    IFS='|' read -r key name value <<<"$setting"
    grep -qsxF "\"$name\"=\"$value\"" "$WINEPREFIX/user.reg" && continue
    if ! output=$(wine reg add "HKCU\\Software\\Wine\\$key" /v "$name" /t REG_SZ /d "$value" /f 2>&1); then
      echo "wine.sh: could not set $name=$value under HKCU\\Software\\Wine\\$key in $WINEPREFIX:" >&2
      echo "$output" >&2
      exit 1
    fi
  done
}
# Wine's own bitmap and TrueType fonts (MS Sans Serif for every code page,
# Courier, Tahoma) are not found unless they sit in the prefix's Fonts folder;
# without them everything falls back to a much wider font.
copy_fonts() {
  local fonts=$WINEPREFIX/drive_c/windows/Fonts
  if [ -d /usr/share/wine/fonts ] && [ ! -f "$fonts/sserifer.fon" ]; then
    mkdir -p "$fonts"
    cp -n /usr/share/wine/fonts/* "$fonts/" 2>/dev/null || true
  fi
}
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  wine wineboot --init >/dev/null 2>&1
  copy_fonts
  apply_settings
  "$server" -w
fi
copy_fonts
apply_settings
exec "$loader" "$@"
