#!/usr/bin/env bash
# Before the flows of two players with other entries: the second player (9000012346) holds a
# deposit of 100 Rs. (one deposit row of the ledger and the same change of the balance), so the
# server lets him race for 10 Rs.
set -euo pipefail
db=${KORVANE_SERVER_DB:?}
fail() { echo "race_funds: $*" >&2; exit 1; }
query() { sqlite3 -cmd ".timeout 5000" "$db" "$1"; }

user=$(query "SELECT id FROM users WHERE phone = '9000012346'")
[ -n "$user" ] || fail "no player 9000012346 on the server"
query "BEGIN IMMEDIATE;
  INSERT INTO ledger (user_id, kind, d_deposit, d_winning, d_bonus, message, ref, created_at)
    VALUES ($user, 'DEPOSIT', 10000, 0, 0, 'Money added', 'flow-deposit', CAST(strftime('%s') AS INTEGER));
  UPDATE users SET deposit_paise = deposit_paise + 10000 WHERE id = $user;
  COMMIT;"
echo "race_funds: 100 Rs. deposited for player $user"
