#!/usr/bin/env bash
# Before the history flow: the flow's player wins 12 races for money (100 Rs. entries, 180 Rs.
# prizes) against a second player, through the server's API as two clients report them (the
# loser concedes, the winner claims), so the winnings come from settled races. Then 21
# withdrawals of 100 Rs. through the client's api command, and the server decides the two
# newest: the newest approved, the one before it rejected. The histories then span three pages.
set -euo pipefail
data=${KORVANE_DATA:?} db=${KORVANE_SERVER_DB:?} server=${KORVANE_SERVER:?} build=${KORVANE_BUILD:?}
root=$(cd "$(dirname "$0")/../.." && pwd)
fail() { echo "wallet_winnings: $*" >&2; exit 1; }
query() { sqlite3 -cmd ".timeout 5000" "$db" "$1"; }
# shellcheck source=boards_api.sh
source "$root/tests/flows/boards_api.sh"

user=$(query "SELECT id FROM users WHERE phone = '9000012345'")
[ -n "$user" ] || fail "no player 9000012345 on the server"
expect_ok "opponent's sign-up" "$(post /beforeauth/signup "fullname=Rival Rider" \
  "player_name=rival" "email=rival@example.com" "phone=9000054321" "device_type=A" \
  "app_version=0.1.0")"
opponent=$(verify 9000054321)
expect_ok "player's login" "$(post /beforeauth/login "phone=9000012345")"
player=$(verify 9000012345)
for key in "$player" "$opponent"; do
  token=$(post /afterauth/create_payment_token "auth_key=$key" "amount=1200")
  expect_ok create_payment_token "$token"
  expect_ok checkout "$(post /gateway/checkout "order_id=$(field transaction_order_id "$token")" \
    "token=$(field transaction_token "$token")" "outcome=SUCCESS")"
done
entry=$(query "SELECT id FROM entry_amounts WHERE vehicle_type = 'Car' AND entry_paise = 10000")
[ -n "$entry" ] || fail "no car entry of 100 Rs. on the server"
for _ in $(seq 1 12); do
  reply=$(post /afterauth/request_race "auth_key=$player" "betting_amount_id=$entry")
  expect_ok request_race "$reply"
  room=$(field unique_room_code "$reply")
  for key in "$player" "$opponent"; do
    expect_ok create_race_record "$(post /afterauth/create_race_record "auth_key=$key" \
      "room_code=$room" "race_type=Public" "betting_amount_id=$entry" "mode=TargetSet" \
      "track=City" "vehicle_type=Car" "vehicle_model=Sedan")"
  done
  expect_ok start_race "$(post /afterauth/start_race "auth_key=$player" "room_code=$room")"
  post /afterauth/end_race "auth_key=$opponent" "room_code=$room" "winning_status=N" >/dev/null
  expect_ok end_race "$(post /afterauth/end_race "auth_key=$player" "room_code=$room" \
    "winning_status=Y")"
done
winnings=$(query "SELECT winning_paise FROM users WHERE id = $user")
[ "$winnings" = 216000 ] || fail "12 prizes should be 2160 Rs. of winnings, not $winnings paise"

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
echo "wallet_winnings: 12 races won, 21 withdrawals asked, $newest approved, the one before rejected"
