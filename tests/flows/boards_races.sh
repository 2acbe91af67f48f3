#!/usr/bin/env bash
# Before the race-history flow: the flow player and the referred friend each add 1,000 Rs. and
# race 23 times for money through the server's API as two clients would (request, both race
# records, start, the loser's end report, then the winner's): the player wins all but the
# second and the last. Each race
# for money of the friend earns the player a referral bonus.
set -euo pipefail
db=${KORVANE_SERVER_DB:?} server=${KORVANE_SERVER:?}
root=$(cd "$(dirname "$0")/../.." && pwd)
fail() { echo "boards_races: $*" >&2; exit 1; }
# shellcheck source=boards_api.sh
source "$root/tests/flows/boards_api.sh"

login() {  # phone; prints a new login key
  expect_ok "login $1" "$(post /beforeauth/login "phone=$1")"
  verify "$1"
}
deposit() {  # key
  local token checkout
  token=$(post /afterauth/create_payment_token "auth_key=$1" "amount=1000")
  expect_ok create_payment_token "$token"
  checkout=$(post /gateway/checkout "order_id=$(field transaction_order_id "$token")" \
    "token=$(field transaction_token "$token")" "outcome=SUCCESS")
  expect_ok checkout "$checkout"
}
player=$(login 9000012345)
friend=$(login 9000054321)
deposit "$player"
deposit "$friend"
entry=$(sqlite3 -cmd ".timeout 5000" "$db" \
  "SELECT id FROM entry_amounts WHERE vehicle_type = 'Car' AND entry_paise > 0 ORDER BY entry_paise LIMIT 1")
for race in $(seq 1 23); do
  reply=$(post /afterauth/request_race "auth_key=$player" "betting_amount_id=$entry")
  expect_ok request_race "$reply"
  room=$(field unique_room_code "$reply")
  for key in "$player" "$friend"; do
    expect_ok create_race_record "$(post /afterauth/create_race_record "auth_key=$key" \
      "room_code=$room" "race_type=Public" "betting_amount_id=$entry" "mode=TargetSet" \
      "track=City" "vehicle_type=Car" "vehicle_model=Sedan")"
  done
  expect_ok start_race "$(post /afterauth/start_race "auth_key=$player" "room_code=$room")"
  # The loser concedes first: a win claimed before the opponent concedes and sooner than the
  # road allows would not count.
  winner=$player loser=$friend
  if [ "$race" -eq 2 ] || [ "$race" -eq 23 ]; then winner=$friend loser=$player; fi
  post /afterauth/end_race "auth_key=$loser" "room_code=$room" "winning_status=N" >/dev/null
  expect_ok end_race "$(post /afterauth/end_race "auth_key=$winner" "room_code=$room" "winning_status=Y")"
done
echo "boards_races: 23 races between 9000012345 and 9000054321"
