#!/usr/bin/env bash
# Runs flows headless against the real game server (--dev, a fresh database, the built asset
# packs), pinned by the local certificate of scripts/local-config.
# Usage: with-server.sh BUILD_DIR DATA_DIR ITEM [ITEM...], the items in order:
#   FLOW.yaml            a fresh start of the client over the current data folder (a restart)
#   data=NAME            the next flows use the data folder DATA_DIR-NAME (a second device)
#   config=FILE.json     restarts the server with --config FILE over the same database
#   seed=PLAYERSxRACES   restarts the server over the same database, seeding that many players
#                        and races for money between them (once per database)
#   silent               the next flows talk to a listener that never answers
#   check=NAME           runs tests/flows/NAME.sh with the data folder and the server's database
#                        (KORVANE_DATA, KORVANE_SERVER_DB) and the server's address
#                        (KORVANE_SERVER, KORVANE_BUILD); its failure fails the run
# KORVANE_FLOW_ARGS adds options to every client start (for example --render --screenshot-dir):
# one a line when it holds a line break (so a value may hold spaces), else split at spaces.
set -eEuo pipefail
# No silent end: a failing command names itself.
trap 'echo "with-server.sh:$LINENO: \"$BASH_COMMAND\" failed (status $?)" >&2' ERR
build=$1 data=$2
shift 2
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
server_pid=
listener_pid=
port=
cleanup() {
  local status=$?
  stop_server
  if [ -n "$listener_pid" ]; then
    kill "$listener_pid" 2>/dev/null && wait "$listener_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
  exit "$status"
}
stop_server() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null || true
    server_pid=
  fi
}
trap cleanup EXIT

# shellcheck source=../support/await-port.sh
source "$root/tests/support/await-port.sh"

start_server() {
  local config_args=()
  [ -n "${1:-}" ] && config_args=(--config "$1")
  [ -n "${2:-}" ] && config_args+=(--seed-players "${2%x*}" --seed-races "${2#*x}")
  "$build/korvane-server" --dev --listen 127.0.0.1:0 --db "$work/server.db" \
    --cert "$root/var/server.crt" --key "$root/var/server.key" --content "$build/content" \
    "${config_args[@]}" >"$work/server.log" 2>&1 &
  server_pid=$!
  await_port "$work/server.log" "$server_pid"
}

# A failing run prints its reason first and the end of its log after it: a long log shown in
# part still shows why.
run_client() {
  local flow=$1 status=0
  "$build/korvane" --headless --fast --no-network-probe --server "https://127.0.0.1:$port" \
    --flow "$flow" --data-dir "$current_data" "${extra[@]}" >"$work/client.log" 2>&1 || status=$?
  if [ "$status" -eq 0 ]; then
    grep 'flow passed' "$work/client.log" || true
    return 0
  fi
  echo "FLOW FAILED (exit $status): $flow"
  grep 'flow failed' "$work/client.log" || true
  # The work folder goes with the run: the whole log stays beside the data folder.
  cp "$work/client.log" "$current_data.client.log"
  echo "--- the end of the client's log (all of it: $current_data.client.log):"
  grep -v '^Download Asset' "$work/client.log" | tail -n 60
  if [ -f "$work/server.log" ]; then
    echo "--- the end of the server's log:"
    tail -n 20 "$work/server.log"
  fi
  exit "$status"
}

"$root/scripts/local-config" >/dev/null
start_server
current_data=$data
rm -rf "$data"
rm -f "$data".client.log "$data"-*.client.log
extra=()
if [[ "${KORVANE_FLOW_ARGS:-}" == *$'\n'* ]]; then
  while IFS= read -r arg; do [ -n "$arg" ] && extra+=("$arg"); done <<<"$KORVANE_FLOW_ARGS"
else
  read -r -a extra <<<"${KORVANE_FLOW_ARGS:-}"
fi
for item in "$@"; do
  case "$item" in
    data=*)
      current_data="$data-${item#data=}"
      rm -rf "$current_data"
      ;;
    config=*)
      stop_server
      start_server "${item#config=}"
      ;;
    seed=*)
      stop_server
      start_server "" "${item#seed=}"
      ;;
    check=*)
      KORVANE_DATA=$current_data KORVANE_SERVER_DB=$work/server.db \
        KORVANE_SERVER=https://127.0.0.1:$port KORVANE_BUILD=$build \
        "$root/tests/flows/${item#check=}.sh"
      ;;
    silent)
      stop_server
      "$build/korvane-silent-listener" --seconds 300 >"$work/listener.log" 2>&1 &
      listener_pid=$!
      await_port "$work/listener.log" "$listener_pid"
      ;;
    *)
      run_client "$item"
      ;;
  esac
done
