# What a script does when it is stopped, sourced. `on_stop ENDER` sets the
# traps of INT, TERM and HUP: a stop runs ENDER with the signal's name (INT,
# TERM or HUP), further stops ignored meanwhile, and then ends the script by
# that same signal, so that whatever started it sees how it ended. ENDER
# ends, whole, what the script started.
on_stop() {
  local signal
  for signal in INT TERM HUP; do
    trap "trap '' INT TERM HUP; $1 $signal; trap - $signal; kill -$signal \$\$" "$signal"
  done
}
