#!/usr/bin/env bash
# Runs a Windows program under the project's own Wine prefix, quietly.
# VANTREL_WINE_ARCH picks the flavour: win32 (default) or win64. Each flavour
# has a prefix of its own (build/wine-win32, build/wine-win64). The 64-bit
# flavour is started through Wine's 64-bit loader itself: Debian's `wine`
# wrapper takes the 32-bit loader whenever wine32 is installed, even on a
# host that cannot run it.
# `wine.sh wineserver ARGS` runs the flavour's wineserver instead;
# `wine.sh prepare` makes the prefix on the display and waits for its server.
# VANTREL_PREFIX names the prefix, made where it is missing; a WINEPREFIX
# of the caller's is the user's own, and left alone (tools/prefix.sh).
# VANTREL_WINE_LIB is the folder of Wine's loaders and servers
# (/usr/lib/wine); the tools' tests put stand-ins there.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$here/tools/prefix.sh"
arch=${VANTREL_WINE_ARCH:-win32}
lib=${VANTREL_WINE_LIB:-/usr/lib/wine}
case $arch in
  win32) loader=$lib/wine;   server=$lib/wineserver32 ;;
  win64) loader=$lib/wine64; server=$lib/wineserver64 ;;
  *) echo "wine.sh: VANTREL_WINE_ARCH must be win32 or win64, not '$arch'" >&2; exit 2 ;;
esac
export WINEARCH=$arch WINELOADER=$loader WINESERVER=$server
stem=${VANTREL_PREFIX:-$here/build/wine-$arch}
prefix=$stem
# VANTREL_WINE_PLAIN_PREFIX=1 runs in a prefix beside the project's that has
# none of the settings and fonts below, as a user's new prefix has none; only
# a fault ends the program there without Wine's dialog.
[ -z "${VANTREL_WINE_PLAIN_PREFIX:-}" ] || prefix=$stem-plain
[ -z "${VANTREL_WINE_DPI:-}" ] || prefix=$stem-dpi$VANTREL_WINE_DPI
leave_user_prefix wine.sh "$prefix"
export WINEPREFIX=$prefix
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
if [ "${1:-}" = wineserver ]; then
  shift
  exec "$server" "$@"
fi
wine() { "$loader" "$@"; }
# Settings of the user, each "key|name|type|value".
# Window frames: Wine draws title bars and borders itself (Decorated=N), so
# that they are there, and can be clicked, on a display without a window
# manager too. Wine has neither Courier New (the text boxes: passwords stay in
# columns) nor Times New Roman (the program's name in the help window):
# Liberation's fonts, with Cyrillic, stand in for them.
settings=(
  'HKCU\Software\Wine\X11 Driver|Decorated|REG_SZ|N'
  'HKCU\Software\Wine\Fonts\Replacements|Courier New|REG_SZ|Liberation Mono'
  'HKCU\Software\Wine\Fonts\Replacements|Times New Roman|REG_SZ|Liberation Serif'
)
# A program that faults ends at once, its backtrace on standard error: Wine's
# crash dialog would wait for a click that no test gives.
crash_settings=('HKCU\Software\Wine\WineDbg|ShowCrashDialog|REG_DWORD|0')
# VANTREL_WINE_DPI=N (120, 144) runs in a prefix of its own whose screen has
# N dots per inch, as Windows' display scaling gives (125 %, 150 %).
if [ -n "${VANTREL_WINE_DPI:-}" ]; then
  settings+=("HKCU\Control Panel\Desktop|LogPixels|REG_DWORD|$VANTREL_WINE_DPI")
fi
[ -z "${VANTREL_WINE_PLAIN_PREFIX:-}" ] || settings=()
settings+=("${crash_settings[@]}")
# On a display without a window manager (the tests' Xvfb) Wine must also
# manage its windows itself (Managed=N): left to a window manager that is not
# there, every window hidden costs a two-second wait for it. On a desktop
# with a window manager (make run) the windows stay managed.
if [ -n "${DISPLAY:-}" ]; then
  if xdotool get_num_desktops >/dev/null 2>&1; then managed=Y; else managed=N; fi
  [ -n "${VANTREL_WINE_PLAIN_PREFIX:-}" ] || settings+=("HKCU\Software\Wine\X11 Driver|Managed|REG_SZ|$managed")
fi
# Sets what user.reg does not hold yet. Each `reg add` is a Wine process of
# its own, so this is done once: the prefix is made with every setting, and
# Wine's server writes them to user.reg before anything else starts. A
# setting that cannot be set stops the start, with what Wine said.
apply_settings() {
  local setting key name type value stored output
  for setting in "${settings[@]}"; do
    IFS='|' read -r key name type value <<<"$setting"
    case $type in
      REG_SZ) stored="\"$name\"=\"$value\"" ;;
      REG_DWORD) stored=$(printf '"%s"=dword:%08x' "$name" "$value") ;;
    esac
    grep -qsxF "$stored" "$WINEPREFIX/user.reg" && continue
    if ! output=$(wine reg add "$key" /v "$name" /t "$type" /d "$value" /f 2>&1); then
      echo "wine.sh: could not set $name=$value under $key in $WINEPREFIX:" >&2
      echo "$output" >&2
      exit 1
    fi
  done
}
# Wine's own bitmap and TrueType fonts (MS Sans Serif for every code page,
# Courier, Tahoma) are not found unless they sit in the prefix's Fonts folder;
# without them everything falls back to a much wider font.
copy_fonts() {
  [ -z "${VANTREL_WINE_PLAIN_PREFIX:-}" ] || return 0
  local fonts=$WINEPREFIX/drive_c/windows/Fonts
  if [ -d /usr/share/wine/fonts ] && [ ! -f "$fonts/sserifer.fon" ]; then
    mkdir -p "$fonts"
    cp -n /usr/share/wine/fonts/* "$fonts/" 2>/dev/null || true
  fi
}
# A prefix is trusted once its making ended (.vantrel-made); one of the
# project's that a stopped run left half-made is made anew. A folder that is
# not the project's is refused, untouched.
if [ ! -f "$WINEPREFIX/.vantrel-made" ]; then
  claim_prefix "$WINEPREFIX" || exit 1
  if [ -n "$(ls -A "$WINEPREFIX" | grep -vxF .vantrel-prefix)" ]; then
    "$server" -k 2>/dev/null || true
    "$server" -w
    remove_prefix "$WINEPREFIX"
    claim_prefix "$WINEPREFIX"
  fi
  wine wineboot --init >/dev/null 2>&1
  copy_fonts
  apply_settings
  "$server" -w
  bash "$here/tools/share-prefix.sh" "$WINEPREFIX" "$stem" "$stem"-plain "$stem"-dpi*
  touch "$WINEPREFIX/.vantrel-made"
fi
copy_fonts
apply_settings
# `wine.sh prepare`: the prefix made, or brought up to date, on this display,
# and its server ended, so that Wine's desktop of the next start is on this
# display too (it lives as long as the server and stays where it started).
if [ "${1:-}" = prepare ]; then
  wine wineboot --init >/dev/null 2>&1
  exec "$server" -w
fi
exec "$loader" "$@"
