#!/usr/bin/env bash
# Includes point down only: a room may include the rooms before it in this
# list, and itself, never one after it. Every include of our own is in quotes
# and names its room. A portable room includes nothing but the C++ standard
# library and the portable rooms.
#   bash tests/includes_point_down.sh [source folder]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

rooms=(common generator settings posix win controls ui app)
portable=(common generator settings)
declare -A rank
for i in "${!rooms[@]}"; do rank[${rooms[$i]}]=$i; done

# The headers of the C++20 standard library, the C ones in their <c...> form.
standard=(
  algorithm any array atomic barrier bit bitset charconv chrono compare complex concepts condition_variable coroutine
  deque exception execution filesystem format forward_list fstream functional future initializer_list iomanip ios
  iosfwd iostream istream iterator latch limits list locale map memory memory_resource mutex new numbers numeric
  optional ostream queue random ranges ratio regex scoped_allocator semaphore set shared_mutex source_location span
  sstream stack stdexcept stop_token streambuf string string_view syncstream system_error thread tuple type_traits
  typeindex typeinfo unordered_map unordered_set utility valarray variant vector version
  cassert cctype cerrno cfenv cfloat cinttypes climits clocale cmath csetjmp csignal cstdarg cstddef cstdint cstdio
  cstdlib cstring ctime cuchar cwchar cwctype
)
declare -A isStandard
for header in "${standard[@]}"; do isStandard[$header]=1; done

for room in "${rooms[@]}"; do
  [[ -d $room ]] || { echo "no room $room/ in $PWD"; exit 1; }
done

# True when <target> is a header of ours: it names a room, or a file of a room.
ours() {
  [[ -n ${rank[${1%%/*}]+x} ]] && return 0
  local room
  for room in "${rooms[@]}"; do [[ -e $room/$1 ]] && return 0; done
  return 1
}

faults=0
checked=0
fault() {
  echo "$1"
  faults=$((faults + 1))
}
while IFS= read -r file; do
  room=${file%%/*}
  [[ " ${portable[*]} " == *" $room "* ]] && isPortable=1 || isPortable=0
  while IFS=: read -r line text; do
    checked=$((checked + 1))
    where="$file:$line"
    if [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
      target=${BASH_REMATCH[1]}
      included=${target%%/*}
      if [[ $target != */* || -z ${rank[$included]+x} ]]; then
        fault "$where: $target names no room"
      elif (( rank[$included] > rank[$room] )); then
        fault "$where: $room/ includes $target, from a room above it"
      fi
    elif [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^\>]+)\> ]]; then
      target=${BASH_REMATCH[1]}
      if ours "$target"; then
        fault "$where: <$target> is ours: include it in quotes with its room"
      elif (( isPortable )) && [[ -z ${isStandard[$target]+x} ]]; then
        fault "$where: portable $room/ includes <$target>, which is not the C++ standard library"
      fi
    else
      fault "$where: an include this check cannot read: $text"
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done < <(find "${rooms[@]}" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.rc' \) | sort)

if (( faults )); then
  echo "$faults include(s) out of place"
  exit 1
fi
echo "all $checked includes in ${rooms[*]} point down"
