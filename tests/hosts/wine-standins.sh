# Stand-ins for Wine and Xvfb, for the tests of the scripts that run them,
# sourced: `wine_standins DIR` writes them into DIR/lib (for
# VANTREL_WINE_LIB) and DIR/bin (for PATH). They do to a prefix what Wine
# does, so that a prefix the tools should not have touched shows it:
# - the loaders make a prefix at wineboot (system.reg, user.reg, drive_c),
#   write each `reg add` into user.reg, answer winepath with the path, and
#   for any other program note in user.reg that it ran there, as Wine's
#   registry would change, and append the prefix to DIR/ran; --version
#   names the stand-in;
# - the servers: -p starts a detached server, as wineserver -p does, which
#   inherits every open descriptor of its caller and lives until it is ended;
#   its PID is kept in the prefix (.server-pid) and in DIR/servers; -k ends
#   it (status 1 where none runs), -w waits while it lives;
# - Xvfb names display 99 on its -displayfd descriptor and waits to be ended.
wine_standins() {
  local dir=$1 name
  mkdir -p "$dir/lib" "$dir/bin"
  cat >"$dir/lib/wine" <<EOF
#!/usr/bin/env bash
log=$dir
EOF
  cat >>"$dir/lib/wine" <<'EOF'
set -eu
case $1 in
  wineboot)
    mkdir -p "$WINEPREFIX/drive_c/windows/system32"
    [ -f "$WINEPREFIX/system.reg" ] || echo 'WINE REGISTRY Version 2' >"$WINEPREFIX/system.reg"
    [ -f "$WINEPREFIX/user.reg" ] || echo 'WINE REGISTRY Version 2' >"$WINEPREFIX/user.reg"
    [ -f "$WINEPREFIX/.update-timestamp" ] || echo 1 >"$WINEPREFIX/.update-timestamp" ;;
  reg)
    if [ "$7" = REG_DWORD ]; then
      printf '"%s"=dword:%08x\n' "$5" "$9" >>"$WINEPREFIX/user.reg"
    else
      printf '"%s"="%s"\n' "$5" "$9" >>"$WINEPREFIX/user.reg"
    fi ;;
  winepath) echo "$3" ;;
  --version) echo wine-stand-in ;;
  *) echo "ran $*" >>"$WINEPREFIX/user.reg"
     echo "$WINEPREFIX" >>"$log/ran" ;;
esac
EOF
  cat >"$dir/lib/wineserver32" <<EOF
#!/usr/bin/env bash
log=$dir
EOF
  cat >>"$dir/lib/wineserver32" <<'EOF'
set -u
pidfile=$WINEPREFIX/.server-pid
alive() { [ -f "$pidfile" ] && kill -0 "$(cat "$pidfile")" 2>/dev/null; }
case $1 in
  -p) alive && exit 0
      setsid sleep infinity </dev/null >/dev/null 2>&1 &
      echo $! >"$pidfile"
      echo $! >>"$log/servers" ;;
  -k) alive || exit 1
      kill "$(cat "$pidfile")" ;;
  -w) for _ in $(seq 600); do alive || exit 0; sleep 0.1; done
      exit 1 ;;
esac
EOF
  cat >"$dir/bin/Xvfb" <<'EOF'
#!/usr/bin/env bash
echo 99 >&3
exec 3>&-
exec sleep infinity
EOF
  cp "$dir/lib/wine" "$dir/lib/wine64"
  cp "$dir/lib/wineserver32" "$dir/lib/wineserver64"
  for name in wine wine64 wineserver32 wineserver64; do chmod +x "$dir/lib/$name"; done
  chmod +x "$dir/bin/Xvfb"
}

# Ends every stand-in server still running (its PIDs in DIR/servers).
end_wine_standins() {
  local pid
  [ -f "$1/servers" ] || return 0
  while read -r pid; do kill "$pid" 2>/dev/null || true; done <"$1/servers"
}
