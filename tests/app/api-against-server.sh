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
# shellcheck source=../support/await-port.sh
source "$root/tests/support/await-port.sh"

"$root/scripts/local-config" >/dev/null
"$build/korvane-server" --dev --listen 127.0.0.1:0 --db "$work/server.db" \
  --cert "$root/var/server.crt" --key "$root/var/server.key" >"$work/server.log" 2>&1 &
server_pid=$!
await_port "$work/server.log" "$server_pid"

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
