#!/usr/bin/env bash
# `korvane api` against the real reference server: the client pins the local certificate made
# by scripts/local-config and reads the server's reply. Usage: api-against-server.sh BUILD_DIR
set -euo pipefail
build=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
server_pid=
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

"$root/scripts/local-config" >/dev/null
"$build/korvane-server" --dev --listen 127.0.0.1:0 --db "$work/server.db" \
  --cert "$root/var/server.crt" --key "$root/var/server.key" >"$work/server.log" 2>&1 &
server_pid=$!
port=
for _ in $(seq 1 100); do
  port=$(sed -nE 's#.*listening on https://127\.0\.0\.1:([0-9]+).*#\1#p' "$work/server.log")
  [ -n "$port" ] && break
  kill -0 "$server_pid" 2>/dev/null || { cat "$work/server.log"; exit 1; }
  sleep 0.1
done
[ -n "$port" ] || { echo "server did not listen"; cat "$work/server.log"; exit 1; }

client=("$build/korvane" --data-dir "$work/client" --server "https://127.0.0.1:$port")
reply=$("${client[@]}" api GetFAQ 1)
echo "$reply"
echo "$reply" | grep -q '"status"' || { echo "no reply envelope"; exit 1; }

# Another pin refuses the server: exit status 1 and an error text, no reply.
if "${client[@]}" --pinned-key 00112233 api GetFAQ 1 >"$work/out" 2>"$work/err"; then
  echo "a wrong pin was accepted"; exit 1
fi
[ -s "$work/err" ] || { echo "no error text for a wrong pin"; exit 1; }
echo "api-against-server: ok"
