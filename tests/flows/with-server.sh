#!/usr/bin/env bash
# Runs one flow headless against the real game server (--dev, a fresh database, the built asset
# packs), pinned by the local certificate of scripts/local-config.
# Usage: with-server.sh BUILD_DIR DATA_DIR FLOW_FILE [FLOW_FILE...]: the flows run one after
# the other, each a fresh start of the client over the same data folder and server (a restart).
set -euo pipefail
build=$1 data=$2
shift 2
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
  --cert "$root/var/server.crt" --key "$root/var/server.key" --content "$build/content" \
  >"$work/server.log" 2>&1 &
server_pid=$!
port=
for _ in $(seq 1 100); do
  port=$(sed -nE 's#.*listening on https://127\.0\.0\.1:([0-9]+).*#\1#p' "$work/server.log")
  [ -n "$port" ] && break
  kill -0 "$server_pid" 2>/dev/null || { cat "$work/server.log"; exit 1; }
  sleep 0.1
done
[ -n "$port" ] || { echo "server did not listen"; cat "$work/server.log"; exit 1; }

rm -rf "$data"
for flow in "$@"; do
  "$build/korvane" --headless --fast --no-network-probe --server "https://127.0.0.1:$port" \
    --flow "$flow" --data-dir "$data"
done
