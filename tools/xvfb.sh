#!/usr/bin/env bash
# Runs a command with DISPLAY set to a private Xvfb server, started here and
# stopped when the command ends. The command's exit code is passed on.
set -u
display=
for n in $(seq 90 140); do
  [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] || { display=:$n; break; }
done
if [ -z "$display" ]; then
  echo "xvfb.sh: no free X display between :90 and :140 (see /tmp/.X*-lock)" >&2
  exit 1
fi
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null; wait $xvfb_pid 2>/dev/null' EXIT
for _ in $(seq 50); do [ -e /tmp/.X11-unix/X${display#:} ] && break; sleep 0.1; done
if [ ! -e /tmp/.X11-unix/X${display#:} ]; then
  echo "xvfb.sh: Xvfb did not start on $display" >&2
  exit 1
fi
DISPLAY=$display "$@"
