#!/usr/bin/env bash
# The record of a test run (tools/test-record.py): what `make test` writes
# after a run that passed, one that failed and one that left a flavour out,
# and what `make dist` makes of it for the sources it packs: the record
# itself only when it is of those very sources, and every part that did not
# pass said aloud.
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
. "$top/tests/checks.sh"
tmp=$(mktemp -d); trap 'rm -rf --one-file-system "$tmp"' EXIT
export GIT_CEILING_DIRECTORIES=$tmp  # $tmp/plain is in no git checkout
tree=$tmp/tree record=$tmp/tested.txt tested=$tmp/TESTED.txt said=$tmp/said
git init -q "$tree"
commit() { echo "$1" >"$tree/a.txt"; git -C "$tree" add a.txt; git -C "$tree" -c user.name=Test -c user.email=test@example.invalid commit -qm "$1"; }
commit one
write() { python3 "$top/tools/test-record.py" --tree "$tree" write "$@"; }
release() { python3 "$top/tools/test-record.py" --tree "$tree" release "$record" "$tested" 2>"$said"; }
has() { grep -qxF -- "$1" "$2"; }
says() { grep -qF -- "$1" "$said"; }
silent() { [ ! -s "$said" ]; }
nothing_tested() { grep -q '^Nothing was tested on commit [0-9a-f]\{40\}.*: ' "$tested" && [ "$(wc -l <"$tested")" = 1 ]; }
copied() { { echo 'What `make test` ran on these sources:'; cat "$record"; } | cmp -s - "$tested"; }

no32='32-bit programs do not run here: the kernel refuses them (Exec format error)'
# A run that passed: the sources, the date, the host and every part.
before=$(date -u +%Y-%m-%d)
write "$record" native=passed win32=passed win64=passed 'flavours alike=passed'
after=$(date -u +%Y-%m-%d)
check "the record names the commit" has "commit: $(git -C "$tree" rev-parse HEAD)" "$record"
check "and no uncommitted changes" has 'changes: none' "$record"
check "the date of the run, in UTC" grep -q "^date: \($before\|$after\) [0-9:]\{8\} UTC$" "$record"
check "the host's kernel and system, and that it runs 32-bit programs" \
  grep -qxF "host: $(uname -srm); $(. /etc/os-release; echo "$PRETTY_NAME")$(cat /etc/debian_version 2>/dev/null | sed 's/^/ /'); runs 32-bit programs" "$record"
for part in native win32 win64 'flavours alike'; do
  check "$part passed" has "$part: passed" "$record"
done
release
check "a release of these sources carries the record" copied
check "and has nothing to say" silent

# A run that failed, and one that was cut short.
write "$record" native=passed win32=failed 'win64=failed: its build failed' 'flavours alike=not finished'
check "a failed flavour" has 'win32: failed' "$record"
check "a flavour that did not build" has 'win64: failed: its build failed' "$record"
release
check "a release carries the failed run" copied
check "and says which flavour failed" says 'win32 did not pass its tests on these sources: failed'
check "and why the other did" says 'win64 did not pass its tests on these sources: failed: its build failed'
check "and what was not finished" says 'flavours alike did not pass its tests on these sources: not finished'
check "but not what passed" bash -c '! grep -q native "$1"' _ "$said"

# A host without 32-bit programs: win32 built, but left out.
write --no-32bit "$no32" "$record" native=passed "win32=left out: $no32" win64=passed
check "the host says why it runs no 32-bit programs" grep -q "^host: .*; $no32\$" "$record"
check "the flavour left out, with the reason" has "win32: left out: $no32" "$record"
release
check "a release carries it" copied
check "and says that win32 was left out, and why" says "win32 did not pass its tests on these sources: left out: $no32"
check "but not that win64 did not pass" bash -c '! grep -q win64 "$1"' _ "$said"

# The same host running win32 through emulation: a pass, saying how.
emulated='passed, through qemu-i386 10.0.13 (the kernel runs no 32-bit code)'
write --no-32bit "$no32" "$record" native=passed "win32=$emulated" 'win64=failed, through nothing: why'
check "an emulated pass is recorded with how it ran" has "win32: $emulated" "$record"
release
check "a release carries it" copied
check "and counts it as passed" bash -c '! grep -q win32 "$1"' _ "$said"
check "but a failure is not taken for a pass by its words" says 'win64 did not pass its tests on these sources: failed, through nothing: why'

# Sources with uncommitted changes: the record holds for those changes only.
echo changed >"$tree/a.txt"
write "$record" native=passed
check "the record says the sources had uncommitted changes" grep -q '^changes: uncommitted, sha256 [0-9a-f]\{64\}$' "$record"
release
check "a release of the same changed sources carries it" copied
echo changed again >"$tree/a.txt"
release
check "other changes were not tested" nothing_tested
check "and the release says so" says 'nothing was tested on commit'
check "and that the run was on changed sources" grep -q 'the last test run was on commit [0-9a-f]\{40\} with uncommitted changes\.$' "$tested"
commit two
release
check "nor was the commit made of them" nothing_tested

# The rest of a run keeps its start's sources and date, and says when the
# sources changed while it ran.
write "$record" native=passed
sed -i 's/^date: .*/date: 2000-01-01 00:00:00 UTC/' "$record"
write --again "$record" native=passed win32=passed
check "a run's later parts keep the date of its start" has 'date: 2000-01-01 00:00:00 UTC' "$record"
check "and its sources, while they stay" has 'changes: none' "$record"
check "and add their results" has 'win32: passed' "$record"
release
check "a release of those sources carries the record" copied
echo edited >>"$tree/a.txt"
write --again "$record" native=passed win32=passed win64=passed
check "sources edited during a run are said to have changed" has 'changes: changed during the run' "$record"
check "on the commit the run began with" has "commit: $(git -C "$tree" rev-parse HEAD)" "$record"
release
check "such a run tested no sources that a release is made of" nothing_tested
check "and the release says why" grep -q 'whose sources changed during the run\.$' "$tested"
git -C "$tree" checkout -q a.txt
release
check "not even the sources it began with" nothing_tested

# No record, or one of another commit.
write "$record" native=passed win32=passed win64=passed
commit three
release
check "a record of the commit before is not of this one" nothing_tested
check "and names the commit it is of" grep -q "the last test run was on commit $(git -C "$tree" rev-parse HEAD~1)\.\$" "$tested"
rm "$record"
release
check "without a record nothing was tested" nothing_tested
check "and the release says why" says 'there is no record of a test run'

# Sources outside git cannot be matched to any record.
mkdir "$tmp/plain"
python3 "$top/tools/test-record.py" --tree "$tmp/plain" write "$record" native=passed
check "outside git the commit is unknown" has 'commit: unknown (not a git checkout)' "$record"
python3 "$top/tools/test-record.py" --tree "$tmp/plain" release "$record" "$tested" 2>"$said"
check "and a release there says nothing was tested" grep -q '^Nothing was tested on these sources (not a git checkout): ' "$tested"

checked
