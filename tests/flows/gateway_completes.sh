#!/usr/bin/env bash
# After the client ended with the gateway open: the gateway completes the payment the player made
# there and notifies the server (twice, as gateways retry). The notification alone credits the
# order, once; the client's own report never came.
set -euo pipefail
db=${KORVANE_SERVER_DB:?} server=${KORVANE_SERVER:?}
root=$(cd "$(dirname "$0")/../.." && pwd)
fail() { echo "gateway_completes: $*" >&2; exit 1; }
query() { sqlite3 -cmd ".timeout 5000" "$db" "$1"; }

user=$(query "SELECT id FROM users WHERE phone = '9000012345'")
[ -n "$user" ] || fail "no player 9000012345 on the server"
order=$(query "SELECT order_id FROM orders WHERE user_id = $user AND state = 'CREATED'
               ORDER BY created_at DESC LIMIT 1")
[ -n "$order" ] || fail "no open order: the checkout was never opened"
token=$(query "SELECT token FROM orders WHERE order_id = '$order'")
for _ in 1 2; do
  reply=$(curl -sS --cacert "$root/var/server.crt" --data-urlencode "order_id=$order" \
    --data-urlencode "token=$token" -d "outcome=SUCCESS" "$server/gateway/checkout")
  echo "$reply" | grep -q '"txStatus": *"SUCCESS"' || fail "the gateway's checkout: $reply"
done
state=$(query "SELECT state FROM orders WHERE order_id = '$order'")
[ "$state" = SUCCESS ] || fail "order $order is $state after the notification"
credits=$(query "SELECT COUNT(*) FROM ledger WHERE ref = 'order:$order'")
[ "$credits" = 1 ] || fail "order $order credited $credits times"
echo "gateway_completes: order $order settled by the notification and credited once"
