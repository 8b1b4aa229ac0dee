#!/usr/bin/env bash
# Does this host run 32-bit (i386) programs? Some kernels refuse every one of
# them ("Exec format error"), so this tries one: the i386 dynamic loader that
# Wine's 32-bit half brings. Exit 0 when it ran; otherwise exit 1 and print
# one line saying why not.
# VANTREL_PRETEND_NO_32BIT=1 makes it answer "no" without trying, to walk
# the other path on any host: the tests of the flavour choice set it, and so
# may a person (`VANTREL_PRETEND_NO_32BIT=1 make test`).
set -u
loader=/lib/ld-linux.so.2
if [ -n "${VANTREL_PRETEND_NO_32BIT:-}" ]; then
  echo "32-bit programs do not run here (pretended by VANTREL_PRETEND_NO_32BIT)"
  exit 1
fi
if [ ! -e "$loader" ]; then
  echo "32-bit programs do not run here: no i386 loader ($loader) is installed"
  exit 1
fi
if ! err=$("$loader" --version 2>&1 >/dev/null); then
  echo "32-bit programs do not run here: the kernel refuses them (${err##*: })"
  exit 1
fi
exit 0
