#!/usr/bin/env bash
# Runs a command with DISPLAY set to a private Xvfb server, started here and
# stopped when the command ends. The command's exit code is passed on.
# Stopped itself (INT, TERM, HUP), it ends the command, with every process
# of the command's process group, and the server before it goes.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/stop.sh"
# Xvfb takes a free display itself and names it once it accepts clients, so
# two runs starting at once never end up on one server (a display found free
# here could be taken by the other run before our Xvfb started on it).
named=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$named" >/dev/null 2>&1 &
xvfb_pid=$! command_pid=
end() {
  [ -z "$command_pid" ] || kill -TERM -- -"$command_pid" 2>/dev/null
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
  rm -f "$named"
}
trap end EXIT
stopped() { trap - EXIT; end; }
on_stop stopped
# Waits while Xvfb lives; the bound only keeps a hung start from hanging us.
for _ in $(seq 600); do
  grep -q '^[0-9]' "$named" && break
  kill -0 $xvfb_pid 2>/dev/null || break
  sleep 0.1
done
display=$(grep -m1 -o '^[0-9]*' "$named")
if [ -z "$display" ]; then
  echo "xvfb.sh: Xvfb did not start" >&2
  exit 1
fi
# A process group of its own, which a stop ends whole; the command is waited
# for, so that a stop is heeded at once.
DISPLAY=:$display setsid "$@" &
command_pid=$!
wait "$command_pid"
status=$?
command_pid=
exit $status
