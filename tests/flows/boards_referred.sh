#!/usr/bin/env bash
# Before the referral flows: a friend signs up with the flow player's referral code, through
# the server's API as the client would, and has played no race yet.
set -euo pipefail
db=${KORVANE_SERVER_DB:?} server=${KORVANE_SERVER:?}
root=$(cd "$(dirname "$0")/../.." && pwd)
fail() { echo "boards_referred: $*" >&2; exit 1; }
# shellcheck source=boards_api.sh
source "$root/tests/flows/boards_api.sh"

code=$(sqlite3 -cmd ".timeout 5000" "$db" "SELECT referral_code FROM users WHERE phone = '9000012345'")
[ -n "$code" ] || fail "no player 9000012345 on the server"
expect_ok signup "$(post /beforeauth/signup "fullname=Rookie Friend" "player_name=rookie" \
  "email=rookie@example.com" "phone=9000054321" "referral_code=$code" "device_type=A" \
  "app_version=0.1.0")"
[ -n "$(verify 9000054321)" ] || fail "no login key for the friend"
echo "boards_referred: 9000054321 signed up with $code"
