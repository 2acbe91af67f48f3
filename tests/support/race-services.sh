# Sourced by the flow scripts that race two clients on the real services. Needs `root`, `build`,
# `work` (a scratch folder) and the `pids` array the script's cleanup stops.
# start_race_services CONFIG: the development game server on a free port over $work/server.db
# with the entries of CONFIG, then the room service on a free port checking join tickets with
# the server's secret and sending its room reports there; sets `server` and `rooms`.
# shellcheck source=await-port.sh
source "$root/tests/support/await-port.sh"

start_race_services() {
  local config=$1
  "$root/scripts/local-config" >/dev/null
  "$build/korvane-server" --dev --listen 127.0.0.1:0 --db "$work/server.db" \
    --cert "$root/var/server.crt" --key "$root/var/server.key" --content "$build/content" \
    --room-secret "$root/var/rooms.secret" --config "$config" >"$work/server.log" 2>&1 &
  pids+=($!)
  await_port "$work/server.log" "${pids[-1]}"
  server=https://127.0.0.1:$port
  node "$root/rooms/server.mjs" --port 0 --host 127.0.0.1 --secret-file "$root/var/rooms.secret" \
    --game-server "$server" --game-server-ca "$root/var/server.crt" \
    --report-dir "$work/room-reports" >"$work/rooms.log" 2>&1 &
  pids+=($!)
  await_port "$work/rooms.log" "${pids[-1]}"
  rooms=ws://127.0.0.1:$port
}
