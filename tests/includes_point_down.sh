#!/usr/bin/env bash
# Includes point down only: a room may include the rooms before it in this
# list, and itself, never one after it. The portable rooms include no Windows
# header, and every include of our own names its room.
#   bash tests/includes_point_down.sh [source folder]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

rooms=(common generator settings win controls ui app)
portable=(common generator settings)
declare -A rank
for i in "${!rooms[@]}"; do rank[${rooms[$i]}]=$i; done

for room in "${rooms[@]}"; do
  [[ -d $room ]] || { echo "no room $room/ in $PWD"; exit 1; }
done

faults=0
checked=0
while IFS= read -r file; do
  room=${file%%/*}
  while IFS=: read -r line text; do
    checked=$((checked + 1))
    target=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]+)[>"].*/\1/' <<<"$text")
    if [[ $text =~ \" ]]; then
      included=${target%%/*}
      if [[ $target != */* || -z ${rank[$included]+x} ]]; then
        echo "$file:$line: $target names no room"
        faults=$((faults + 1))
      elif (( rank[$included] > rank[$room] )); then
        echo "$file:$line: $room/ includes $target, from a room above it"
        faults=$((faults + 1))
      fi
    elif [[ " ${portable[*]} " == *" $room "* && $target =~ ^(windows|winuser|commctrl|shellapi|windowsx|uxtheme|usp10|vssym32)\.h$ ]]; then
      echo "$file:$line: portable $room/ includes <$target>"
      faults=$((faults + 1))
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done < <(find "${rooms[@]}" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.rc' \) | sort)

if (( faults )); then
  echo "$faults upward or unnamed include(s)"
  exit 1
fi
echo "all $checked includes in ${rooms[*]} point down"
