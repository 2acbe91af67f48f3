#!/usr/bin/env bash
# A check of with-server.sh: a bot signs up and adds 100 Rs. through the gateway; the same bot
# on a fresh data folder (another device) finds its number registered, logs in with the code
# instead and sees the money in its lobby, so it adds none. The server holds one player with
# one deposit.
set -euo pipefail
build=${KORVANE_BUILD:?} db=${KORVANE_SERVER_DB:?} server=${KORVANE_SERVER:?} data=${KORVANE_DATA:?}
fail() { echo "bot_login: $*" >&2; exit 1; }
query() { sqlite3 -cmd ".timeout 5000" "$db" "$1"; }
phone=9000088001
bot() {
  "$build/korvane" --headless --fast --no-network-probe --server "$server" --data-dir "$1" \
    --bot --bot-setup --bot-name botlogin --bot-phone "$phone" --bot-deposit 100 --seconds 60 \
    >"$1.log" 2>&1 || { grep -v '^Download Asset' "$1.log" | tail -n 30; fail "the bot in $1 failed"; }
}
rm -rf "$data-first" "$data-again"
bot "$data-first"
grep -q 'bot botlogin: adding 100 Rs. to 0.00' "$data-first.log" || fail "the first bot added no money"
bot "$data-again"
grep -q 'bot botlogin: in the lobby, wallet 100.00' "$data-again.log" ||
  fail "the second device's lobby did not show the 100 Rs.: $(grep 'bot botlogin' "$data-again.log")"
! grep -q 'bot botlogin: adding' "$data-again.log" || fail "the second device added money again"
users=$(query "SELECT COUNT(*) FROM users WHERE phone = '$phone'")
deposits=$(query "SELECT COUNT(*) FROM ledger l JOIN users u ON u.id = l.user_id
  WHERE u.phone = '$phone' AND l.kind = 'DEPOSIT'")
balance=$(query "SELECT deposit_paise FROM users WHERE phone = '$phone'")
[ "$users" = 1 ] && [ "$deposits" = 1 ] && [ "$balance" = 10000 ] ||
  fail "$users players, $deposits deposits, $balance paise on the server"
echo "bot_login: signed up once, logged in on a second device, one deposit of 100 Rs."
