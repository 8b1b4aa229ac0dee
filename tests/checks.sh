# The checks of the scripts' tests, sourced: `check NAME COMMAND...` counts
# a command that succeeds and names one that fails; `checked` says how many
# of each and fails where any failed.
passed=0 failed=0
check() {
  local name=$1; shift
  if "$@"; then passed=$((passed + 1)); else echo "FAILED: $name"; failed=$((failed + 1)); fi
}
checked() {
  echo "$passed passed, $failed failed"
  [ "$failed" = 0 ]
}
