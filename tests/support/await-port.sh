# Sourced by the test scripts that start a server on port 0.
# await_port LOG PID: waits up to 30 s (a loaded machine starts slowly) for
# "listening on [SCHEME://]127.0.0.1:PORT" in LOG and sets `port`; ends the script when PID ends first
# or the time runs out, printing the log.
await_port() {
  local log=$1 pid=$2
  port=
  for _ in $(seq 1 300); do
    # The log may not exist yet (the background job opens it); under pipefail a sed that finds
    # no file would fail the assignment and end the calling script without a word.
    port=$(sed -nE 's#.*listening on ([a-z]+://)?127\.0\.0\.1:([0-9]+).*#\2#p' "$log" 2>/dev/null |
      head -n1 || true)
    [ -n "$port" ] && return 0
    kill -0 "$pid" 2>/dev/null || { echo "the process of $log ended:"; cat "$log"; exit 1; }
    sleep 0.1
  done
  echo "no listening line in $log"
  cat "$log"
  exit 1
}
