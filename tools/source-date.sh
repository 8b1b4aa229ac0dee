#!/usr/bin/env bash
# Prints the time that stamps a build, in seconds since 1970 (UTC): the time
# of the commit the sources come from, so that every build of one commit
# carries the same time and gives the same bytes.
#   1. SOURCE_DATE_EPOCH from the environment, when set (the usual way to
#      rebuild someone else's release: use the time they used);
#   2. the time of the last commit, in a git checkout;
#   3. the time that `git archive` wrote into tools/source-date.txt;
#   4. otherwise 0, with a warning: such a build reproduces, but its stamp
#      says nothing about its sources.
set -u
if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
  if [[ ! $SOURCE_DATE_EPOCH =~ ^[0-9]+$ ]]; then
    echo "source-date: SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH is not a number of seconds" >&2
    exit 1
  fi
  echo "$SOURCE_DATE_EPOCH"
  exit 0
fi
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if [ -e "$root/.git" ] && time=$(git -C "$root" log -1 --format=%ct 2>/dev/null) && [ -n "$time" ]; then
  echo "$time"
  exit 0
fi
time=$(tr -d '[:space:]' <"$root/tools/source-date.txt" 2>/dev/null)
if [[ $time =~ ^[0-9]+$ ]]; then
  echo "$time"
  exit 0
fi
echo "source-date: neither git nor a stamp from git archive; builds are stamped 0 (set SOURCE_DATE_EPOCH)" >&2
echo 0
