#!/usr/bin/env bash
# Fuzzes the settings file's rules and the font table reader for a set time:
# each libFuzzer target of the native build in turn, from a fresh corpus in a
# temporary folder (filled first by the target's seeds script, where it has
# one: the GPOS tables of the host's fonts for the reader) and a random seed, which it prints so that a finding can be chased with the same
# seed. `make test` runs short fixed-seed runs of the same targets instead.
#
#   FUZZ_SECONDS  time per target in seconds (default 600)
#   NATIVE        the native build folder (default build/native)
#   FUZZ_SEED     a seed to use instead of a random one (to repeat a run)
#   arguments     the targets to run, by name (default: all of them)
#
# libFuzzer's output goes to build/fuzz/<target>-<seed>.log; an input that
# breaks a property is kept beside it and named at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
native=${NATIVE:-build/native}
seconds=${FUZZ_SECONDS:-600}
list=$native/tests/fuzz/fuzz-targets.txt
if [ ! -s "$list" ]; then
  echo "no fuzz targets listed in $list: is clang++ installed and $native built?" >&2
  exit 1
fi
results=$PWD/build/fuzz
mkdir -p "$results"
corpus=$(mktemp -d)
trap 'rm -rf --one-file-system "$corpus"' EXIT

status=0
ran=0
while IFS=$'\t' read -r binary maxLen dict seeds; do
  name=$(basename "$binary")
  if [ $# -gt 0 ] && ! printf '%s\n' "$@" | grep -qxF "$name"; then continue; fi
  ran=$((ran + 1))
  seed=${FUZZ_SEED:-$(( $(od -An -N4 -tu4 /dev/urandom) % 2147483646 + 1 ))}
  rm -rf --one-file-system "${corpus:?}/$name"
  mkdir "$corpus/$name"
  log=$results/$name-$seed.log
  from="fresh corpus"
  if [ -n "$seeds" ]; then
    from="corpus seeded: $(python3 "$seeds" "$corpus/$name")"
  fi
  echo "== $name: seed $seed, $seconds s, $from, log $log"
  start=$SECONDS
  result=0
  "$binary" -seed="$seed" -max_total_time="$seconds" -max_len="$maxLen" -dict="$dict" \
    -artifact_prefix="$results/$name-$seed-" -print_final_stats=1 "$corpus/$name" </dev/null >"$log" 2>&1 || result=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  coverage=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -n 1)
  if [ "$result" = 0 ]; then
    echo "== $name: clean, ${runs:-?} runs in $((SECONDS - start)) s, ${coverage:-cov: ?} (seed $seed)"
  else
    status=1
    echo "== $name: FAILED after $((SECONDS - start)) s (seed $seed, exit $result):"
    grep -E '^(property failed|SUMMARY|==[0-9]+==ERROR|artifact_prefix|Test unit written)' "$log" || tail -n 20 "$log"
  fi
done <"$list"

if [ "$ran" = 0 ]; then
  echo "no fuzz target named $*; there are: $(cut -f1 "$list" | xargs -n1 basename | xargs)" >&2
  exit 1
fi
exit $status
