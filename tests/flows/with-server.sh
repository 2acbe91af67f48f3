#!/usr/bin/env bash
# Runs flows headless against the real game server (--dev, a fresh database, the built asset
# packs), pinned by the local certificate of scripts/local-config.
# Usage: with-server.sh BUILD_DIR DATA_DIR ITEM [ITEM...], the items in order:
#   FLOW.yaml            a fresh start of the client over the current data folder (a restart)
#   data=NAME            the next flows use the data folder DATA_DIR-NAME (a second device)
#   config=FILE.json     restarts the server with --config FILE over the same database; as the
#                        first item the server's first start takes it, so its entries and
#                        bonuses are the ones seeded (they are seeded into an empty database only);
#                        a restart takes a new port, so `rooms` comes after it (the room service
#                        sends its reports to the server it was started with)
#   seed=PLAYERSxRACES   restarts the server over the same database, seeding that many players
#                        and races for money between them (once per database)
#   silent               the next flows talk to a listener that never answers
#   check=NAME           runs tests/flows/NAME.sh with the data folder and the server's database
#                        (KORVANE_DATA, KORVANE_SERVER_DB) and the server's address
#                        (KORVANE_SERVER, KORVANE_BUILD); its failure fails the run
#   rooms                starts the room service (rooms/server.mjs) on a free port for the next
#                        clients
#   pair=A.yaml+B.yaml   two clients at once in real time (a wait in a room must not race
#                        ahead of the other client): A over DATA_DIR, B over DATA_DIR-second;
#                        each flow's variable `peer` names the other's data folder, `self`
#                        its own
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
rooms_pid=
rooms_args=()
port=
# Every log of the run stays in DATA_DIR.logs/, for the scan for secrets after the flows.
keep_log() {
  [ -f "$1" ] || return 0
  mkdir -p "$data.logs"
  cat "$1" >>"$data.logs/$2"
}
cleanup() {
  local status=$?
  stop_server
  if [ -n "$rooms_pid" ]; then
    kill "$rooms_pid" 2>/dev/null && wait "$rooms_pid" 2>/dev/null || true
  fi
  keep_log "$work/rooms.log" rooms.log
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
    keep_log "$work/server.log" server.log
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
    --room-secret "$root/var/rooms.secret" "${config_args[@]}" >"$work/server.log" 2>&1 &
  server_pid=$!
  await_port "$work/server.log" "$server_pid"
}

start_rooms() {
  # Tickets and room reports: the secret the game server holds, and its address for the reports.
  node "$root/rooms/server.mjs" --port 0 --host 127.0.0.1 --secret-file "$root/var/rooms.secret" \
    --game-server "https://127.0.0.1:$port" --game-server-ca "$root/var/server.crt" \
    --report-dir "$work/room-reports" >"$work/rooms.log" 2>&1 &
  rooms_pid=$!
  local rooms_port=
  for _ in $(seq 1 300); do
    rooms_port=$(sed -nE 's#.*listening on ws://127\.0\.0\.1:([0-9]+).*#\1#p' "$work/rooms.log" \
      2>/dev/null | head -n1 || true)
    [ -n "$rooms_port" ] && break
    kill -0 "$rooms_pid" 2>/dev/null || { echo "the room service ended:"; cat "$work/rooms.log"; exit 1; }
    sleep 0.1
  done
  [ -n "$rooms_port" ] || { echo "no listening line in $work/rooms.log"; exit 1; }
  rooms_args=(--rooms "ws://127.0.0.1:$rooms_port")
}

# Both flows at once, on the wall clock; the run fails when either does.
run_pair() {
  local a=${1%%+*} b=${1#*+} second="$data-second" status_a=0 status_b=0
  KORVANE_FLOW_VAR_self=$data KORVANE_FLOW_VAR_peer=$second "$build/korvane" --headless --no-network-probe \
    --server "https://127.0.0.1:$port" "${rooms_args[@]}" --flow "$a" --data-dir "$data" \
    "${extra[@]}" >"$work/client-a.log" 2>&1 &
  local pid_a=$!
  KORVANE_FLOW_VAR_self=$second KORVANE_FLOW_VAR_peer=$data "$build/korvane" --headless --no-network-probe \
    --server "https://127.0.0.1:$port" "${rooms_args[@]}" --flow "$b" --data-dir "$second" \
    "${extra[@]}" >"$work/client-b.log" 2>&1 &
  local pid_b=$!
  wait "$pid_a" || status_a=$?
  wait "$pid_b" || status_b=$?
  keep_log "$work/client-a.log" client.log
  keep_log "$work/client-b.log" client.log
  local side
  for side in a b; do
    grep 'flow passed' "$work/client-$side.log" || true
  done
  [ "$status_a" -eq 0 ] && [ "$status_b" -eq 0 ] && return 0
  for side in a b; do
    cp "$work/client-$side.log" "$data.client-$side.log"
    echo "--- client $side: $(grep -m1 'flow failed' "$work/client-$side.log" || echo passed)"
    grep -v '^Download Asset' "$work/client-$side.log" | tail -n 40
  done
  echo "--- the end of the room service's log:"
  tail -n 20 "$work/rooms.log" 2>/dev/null || true
  echo "FLOW FAILED: pair $1"
  exit 1
}

# A failing run prints its reason first and the end of its log after it: a long log shown in
# part still shows why.
run_client() {
  local flow=$1 status=0
  "$build/korvane" --headless --fast --no-network-probe --server "https://127.0.0.1:$port" \
    "${rooms_args[@]}" --flow "$flow" --data-dir "$current_data" "${extra[@]}" \
    >"$work/client.log" 2>&1 || status=$?
  keep_log "$work/client.log" client.log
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
if [[ "${1:-}" == config=* ]]; then
  start_server "${1#config=}"
  shift
else
  start_server
fi
current_data=$data
rm -rf "$data" "$data.logs"
rm -f "$data".client.log "$data"-*.client.log "$data".client-?.log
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
    rooms)
      start_rooms
      ;;
    pair=*)
      run_pair "${item#pair=}"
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
