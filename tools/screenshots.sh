#!/usr/bin/env bash
# `make screenshots`: the pictures of the program in docs/images/, taken from
# the real program under Wine on a private X server (tools/screenshots.py).
# It takes the flavour that `make run` would start (the 32-bit release where
# this host runs it), in a Wine prefix of its own at 96 dots per inch, and
# under the Russian locale when it is installed, as on Russian Windows.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/host.sh
. tools/prefix.sh
choose_flavours
flavour=${FLAVOURS%% *}
dir=$(flavour_dir "$flavour")
echo "== building the program and the inspector in $dir ($flavour)"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$(flavour_toolchain "$flavour")" >/dev/null
cmake --build "$dir" --target Vantrel11 vantrel_inspector

export VANTREL_WINE_ARCH=$flavour
export VANTREL_PREFIX=${VANTREL_PREFIX:-$PWD/build/screenshots}-$flavour
leave_user_prefix screenshots "$VANTREL_PREFIX"
export VANTREL_EXE=$PWD/$dir/Vantrel11.exe VANTREL_INSPECTOR=$PWD/$dir/tests/e2e/vantrel_inspector.exe
export VANTREL_REPO=$PWD
if have_ru_locale; then export VANTREL_RU_LOCALE=1; fi
echo "== pictures of $VANTREL_EXE under Wine, prefix $VANTREL_PREFIX"
# As in `make test`: the prefix is prepared on the display the program shows
# on, and Wine's server ends before that display goes.
bash tools/xvfb.sh bash -c '
  bash tools/wine.sh prepare
  # 96 dots per inch, the layout'\''s own, whatever the prefix held.
  bash tools/wine.sh reg add "HKCU\\Control Panel\\Desktop" /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
  status=0
  python3 tools/screenshots.py docs/images || status=$?
  bash tools/wine.sh wineserver -w
  exit $status'
