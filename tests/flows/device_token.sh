#!/usr/bin/env bash
# After a sign-up: the server stores this device's push id as its device token (not the
# placeholder sent without a push service), and the push, attribution and social layers wrote
# their records into the data folder.
set -euo pipefail
data=${KORVANE_DATA:?} db=${KORVANE_SERVER_DB:?}
fail() { echo "device_token: $*" >&2; exit 1; }

[ -s "$data/push-id" ] || fail "no push id in $data"
push_id=$(tr -d '[:space:]' <"$data/push-id")
stored=$(sqlite3 -readonly "$db" "SELECT device_token FROM users WHERE phone = '9000012345'")
[ -n "$stored" ] || fail "the server stored no device token for 9000012345"
[ "$stored" = "$push_id" ] || fail "the server stored '$stored', the push id is '$push_id'"

expect_record() {  # file, fixed text of one of its lines
  [ -f "$data/$1" ] || fail "no $1 in $data"
  grep -qF -- "$2" "$data/$1" || fail "$1 has no line with $2"
}
expect_record push.jsonl '"kind":"start"'
expect_record attribution.jsonl '"kind":"init"'
expect_record attribution.jsonl '"name":"COMPLETE_REGISTRATION"'
expect_record attribution.jsonl '"alias":"flowrider1"'
expect_record social.jsonl '"kind":"activate_app"'
echo "device_token: the server holds push id $push_id; push, attribution and social records written"
