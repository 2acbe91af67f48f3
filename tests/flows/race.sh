#!/usr/bin/env bash
# Two real clients race each other for money: the game server (--dev, a fresh database, one
# car entry of 10 Rs. over three blocks) and the room service on free ports, two players signed
# up and holding 100 Rs. each, then both clients at once in real time (RaceBot at the wheel, one
# faster than the other) through the countdown to the winner and loser screens. Afterwards the
# server's ledger must show each entry debited once and the prize credited once, to the winner.
# Usage: race.sh BUILD_DIR DATA_DIR [SCREENSHOT_DIR]  (with a screenshot folder: --render)
# RACE_MODE=TimeEvent races against the clock (15 s) instead of to the line. RACE_THEME_B=Forest
# has the second client build another road: both must call the race off before its countdown,
# and the server refunds both entries (each debited once and refunded once, no prize).
# RACE_VEHICLE=bike races two bikes instead (the bike flows and their pictures).
set -eEuo pipefail
trap 'echo "race.sh:$LINENO: \"$BASH_COMMAND\" failed (status $?)" >&2' ERR
build=$1 data=$2 shots=${3:-}
flows=race bot=() slower=(--set raceBotCarType=1)
if [ "${RACE_VEHICLE:-car}" = bike ]; then
  flows=bike_race bot=(--set raceBotVehicleType=1) slower=(--set raceBotBikeType=1)
fi
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
pids=()
cleanup() {
  local status=$?
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true; done
  # Every log of the run stays in DATA_DIR.logs/, for the scan for secrets after the flows.
  rm -rf "$data.logs" && mkdir -p "$data.logs" && cp "$work"/*.log "$data.logs/" 2>/dev/null || true
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT
fail() { echo "race: $*" >&2; exit 1; }
# shellcheck source=../support/race-services.sh
source "$root/tests/support/race-services.sh"
start_race_services "$root/tests/flows/race_entry.json"
query() { sqlite3 -cmd ".timeout 5000" "$work/server.db" "$1"; }

client() {  # data folder, log, options...
  local folder=$1 log=$2
  shift 2
  "$build/korvane" --headless --no-network-probe --server "$server" --rooms "$rooms" \
    --data-dir "$folder" "$@" >"$log" 2>&1
}
show_log() {
  echo "--- the end of $1:"
  grep -v '^Download Asset\|isGround' "$1" | tail -n 40
}

for who in a b; do
  rm -rf "$data-$who"
  client "$data-$who" "$work/signup-$who.log" --fast --flow "$root/tests/flows/race_signup_$who.yaml" ||
    { show_log "$work/signup-$who.log"; fail "sign-up of $who failed"; }
done
a=$(query "SELECT id FROM users WHERE phone = '9000020001'")
b=$(query "SELECT id FROM users WHERE phone = '9000020002'")
[ -n "$a" ] && [ -n "$b" ] || fail "the racers are not on the server"
# 100 Rs. of added money each, as a settled deposit leaves it (payments have flows of their own).
for user in "$a" "$b"; do
  query "BEGIN IMMEDIATE;
    INSERT INTO ledger (user_id, kind, d_deposit, d_winning, d_bonus, message, ref, created_at)
      VALUES ($user, 'DEPOSIT', 10000, 0, 0, 'Race flow deposit', 'race-flow-$user',
              CAST(strftime('%s') AS INTEGER));
    UPDATE users SET deposit_paise = deposit_paise + 10000 WHERE id = $user;
    COMMIT;"
done

mode=${RACE_MODE:-TargetSet}
theme_b=${RACE_THEME_B:-City}
flow_a=${flows}_winner flow_b=${flows}_loser
[ "$theme_b" = City ] || flow_a=race_cancelled flow_b=race_cancelled
render=()
if [ -n "$shots" ]; then
  mkdir -p "$shots"
  render=(--render --screenshot-dir "$shots")
fi
client "$data-a" "$work/race-a.log" "${render[@]}" "${bot[@]}" --set raceBotAmount=10 \
  --set raceBotThrottle=1 --set raceBotMode="$mode" --flow "$root/tests/flows/$flow_a.yaml" &
pids+=($!)
winner_pid=$!
sleep 1  # the faster racer opens the room; the other joins it
client "$data-b" "$work/race-b.log" "${render[@]}" "${bot[@]}" --set raceBotAmount=10 \
  --set raceBotThrottle=0.4 --set raceBotMode="$mode" --set raceBotTheme="$theme_b" \
  "${slower[@]}" --flow "$root/tests/flows/$flow_b.yaml" &
pids+=($!)
loser_pid=$!
status_a=0 status_b=0
wait "$winner_pid" || status_a=$?
wait "$loser_pid" || status_b=$?
cp "$work/race-a.log" "$data-a.client.log"
cp "$work/race-b.log" "$data-b.client.log"
if [ "$status_a" -ne 0 ] || [ "$status_b" -ne 0 ]; then
  show_log "$work/race-a.log"
  show_log "$work/race-b.log"
  echo "--- the end of the room service's log:"
  tail -n 20 "$work/rooms.log"
  fail "the race flows ended with $status_a (winner) and $status_b (loser)"
fi
grep 'flow passed' "$work/race-a.log" "$work/race-b.log" || true

race=$(query "SELECT id FROM races ORDER BY id DESC LIMIT 1")
[ -n "$race" ] || fail "no race on the server"
if [ "$theme_b" != City ]; then
  # Called off: both clients reported it, the server refunded both entries, nobody won.
  for who in a b; do
    grep -q '"kind":"road_check".*"equal":false' "$data-$who/race-record.jsonl" ||
      fail "$who recorded no failed road check"
  done
  ended=0
  for _ in $(seq 1 50); do
    state=$(query "SELECT state FROM races WHERE id = $race")
    [ "$state" = CANCELLED ] && { ended=1; break; }
    sleep 0.2
  done
  [ "$ended" = 1 ] || fail "the called-off race $race is $state"
  for user in "$a" "$b"; do
    for kind in ENTRY REFUND; do
      rows=$(query "SELECT COUNT(*) FROM ledger WHERE user_id = $user AND kind = '$kind' AND ref = 'race:$race'")
      [ "$rows" = 1 ] || fail "player $user has $rows $kind rows for race $race"
    done
    balance=$(query "SELECT deposit_paise + winning_paise + bonus_paise FROM users WHERE id = $user")
    [ "$balance" = 10000 ] || fail "player $user holds $balance paise after the called-off race"
  done
  prizes=$(query "SELECT COUNT(*) FROM ledger WHERE kind = 'PRIZE'")
  [ "$prizes" = 0 ] || fail "a prize was paid for a called-off race"
  starts=$(cat "$work/race-a.log" "$work/race-b.log" | grep -c 'Start Race Success' || true)
  [ "$starts" = 0 ] || fail "a called-off race was started"
  echo "race: race $race called off before its countdown: both entries refunded, no prize"
  exit 0
fi
# The server settled the race once: each entry debited once, the prize credited once, to a.
state=$(query "SELECT state FROM races WHERE id = $race")
[ "$state" = COMPLETED ] || fail "race $race is $state"
race_mode=$(query "SELECT mode FROM races WHERE id = $race")
[ "$race_mode" = "$mode" ] || fail "race $race was a $race_mode race, not $mode"
for user in "$a" "$b"; do
  entries=$(query "SELECT COUNT(*) FROM ledger WHERE user_id = $user AND kind = 'ENTRY' AND ref = 'race:$race'")
  [ "$entries" = 1 ] || fail "player $user was debited $entries times for race $race"
  refunds=$(query "SELECT COUNT(*) FROM ledger WHERE user_id = $user AND kind = 'REFUND'")
  [ "$refunds" = 0 ] || fail "player $user was refunded"
done
prizes_a=$(query "SELECT COUNT(*) FROM ledger WHERE user_id = $a AND kind = 'PRIZE' AND ref = 'race:$race'")
prizes_b=$(query "SELECT COUNT(*) FROM ledger WHERE user_id = $b AND kind = 'PRIZE'")
[ "$prizes_a" = 1 ] && [ "$prizes_b" = 0 ] || fail "prizes: winner $prizes_a, loser $prizes_b"
balance_a=$(query "SELECT deposit_paise + winning_paise + bonus_paise FROM users WHERE id = $a")
balance_b=$(query "SELECT deposit_paise + winning_paise + bonus_paise FROM users WHERE id = $b")
[ "$balance_a" = 10800 ] && [ "$balance_b" = 9000 ] || fail "balances $balance_a and $balance_b paise"
# Both clients recorded the race in their data folders.
for who in a b; do
  for kind in join countdown_start start_reply winner_property end_report end_reply; do
    grep -q "\"kind\":\"$kind\"" "$data-$who/race-record.jsonl" ||
      fail "$who recorded no $kind line"
  done
done
# The room service witnessed it: its report reached the server, and the clients heard its verdict.
code=$(query "SELECT room_code FROM races WHERE id = $race")
for _ in $(seq 1 50); do
  reports=$(query "SELECT COUNT(*) FROM room_reports WHERE room_code = '$code'")
  [ "$reports" = 1 ] && break
  sleep 0.2
done
[ "$reports" = 1 ] || fail "$reports room reports for race $race ($code)"
cat "$data-a/race-record.jsonl" "$data-b/race-record.jsonl" | grep -q '"kind":"room_verdict"' ||
  fail "neither client recorded the room's verdict"
echo "race: $mode race $race settled once: entries debited once each, 18 Rs. to the winner; both recorded"
