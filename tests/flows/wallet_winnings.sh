#!/usr/bin/env bash
# Before the history flow: the flow's player holds winnings of 5,000 Rs. (one prize row of the
# ledger and the same change of the balance, as a settled race leaves them: races need two
# clients and the room service, which this flow does not run), asks for 21 withdrawals of
# 100 Rs. through the client's api command, and the server decides the two newest: the newest
# approved, the one before it rejected. The histories then span three pages.
set -euo pipefail
data=${KORVANE_DATA:?} db=${KORVANE_SERVER_DB:?} server=${KORVANE_SERVER:?} build=${KORVANE_BUILD:?}
root=$(cd "$(dirname "$0")/../.." && pwd)
fail() { echo "wallet_winnings: $*" >&2; exit 1; }
query() { sqlite3 -cmd ".timeout 5000" "$db" "$1"; }

user=$(query "SELECT id FROM users WHERE phone = '9000012345'")
[ -n "$user" ] || fail "no player 9000012345 on the server"
query "BEGIN IMMEDIATE;
  INSERT INTO ledger (user_id, kind, d_deposit, d_winning, d_bonus, message, ref, created_at)
    VALUES ($user, 'PRIZE', 0, 500000, 0, 'Race won', 'flow-prize', CAST(strftime('%s') AS INTEGER));
  UPDATE users SET winning_paise = winning_paise + 500000 WHERE id = $user;
  COMMIT;"

for _ in $(seq 1 21); do
  reply=$("$build/korvane" --data-dir "$data" --server "$server" api WithdrawRequest UPI 100 \
    rider@okbank "" "")
  echo "$reply" | grep -q '"status": *1' || fail "a withdrawal was refused: $reply"
done

decide() {  # withdrawal id, approve or reject
  reply=$(curl -sS --cacert "$root/var/server.crt" -d "" "$server/dev/withdrawals/$1/$2")
  echo "$reply" | grep -q '"status": *1' || fail "$2 of withdrawal $1: $reply"
}
newest=$(query "SELECT id FROM withdrawals WHERE user_id = $user ORDER BY id DESC LIMIT 1")
decide "$newest" approve
decide "$(query "SELECT id FROM withdrawals WHERE user_id = $user AND id < $newest
                 ORDER BY id DESC LIMIT 1")" reject
echo "wallet_winnings: 21 withdrawals asked, $newest approved, the one before rejected"
