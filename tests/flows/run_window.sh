#!/usr/bin/env bash
# `make run` with a display: scripts/run's window path, its services on free ports over a fresh
# state folder, with the person's client running a flow (default run_window_person: an entry
# from the list and a rematch) instead of a person at the window. The bot opponent must race
# the person RACES times (default 2); the server's ledger then shows each race settled once:
# each entry debited once, the prize credited once, to the winner.
# Usage: run_window.sh BUILD_DIR STATE_DIR [PERSON_FLOW RACES [SERVER_CONFIG]]
set -eEuo pipefail
trap 'echo "run_window.sh:$LINENO: \"$BASH_COMMAND\" failed (status $?)" >&2' ERR
build=$1 state=$2 person=${3:-run_window_person} races=${4:-2}
config=${5:-race_entry}
root=$(cd "$(dirname "$0")/../.." && pwd)
fail() {
  echo "run_window: $*" >&2
  grep -v '^Download Asset' "$state/logs/bot-opponent.log" 2>/dev/null | tail -n 20 >&2 || true
  exit 1
}
rm -rf "$state"
mkdir -p "$state"
KORVANE_FLOW_VAR_state=$state DISPLAY=${DISPLAY:-:none} KORVANE_BUILD=$build KORVANE_RUN_STATE=$state KORVANE_RUN_SERVER_PORT=0 \
  KORVANE_RUN_ROOMS_PORT=0 KORVANE_RUN_SERVER_CONFIG=$root/tests/flows/$config.json \
  "$root/scripts/run" --no-network-probe --data-dir "$state/person" \
  --flow "$root/tests/flows/$person.yaml" >"$state/run.log" 2>&1 ||
  { grep -v '^Download Asset' "$state/run.log" | tail -n 40; fail "the person's flow failed"; }
grep 'flow passed' "$state/run.log"
lines=$(grep -c '"opponent":"windowperson"' "$state/logs/bot-opponent.jsonl" 2>/dev/null || true)
[ "$lines" = "$races" ] ||
  fail "the bot wrote $lines races against the person, not $races: $(cat "$state/logs/bot-opponent.jsonl" 2>/dev/null)"
query() { sqlite3 -cmd ".timeout 5000" "$state/korvane-server.db" "$1"; }
found=$(query "SELECT COUNT(*) FROM races WHERE state = 'COMPLETED'")
total=$(query "SELECT COUNT(*) FROM races")
[ "$found" = "$races" ] && [ "$total" = "$races" ] ||
  fail "$found completed of $total races, not $races: $(query "SELECT id, state FROM races")"
for race in $(query "SELECT id FROM races ORDER BY id"); do
  winner=$(query "SELECT winner_id FROM races WHERE id = $race")
  for phone in 9000066001 9000000999; do
    user=$(query "SELECT id FROM users WHERE phone = '$phone'")
    entries=$(query "SELECT COUNT(*) FROM ledger WHERE user_id = $user AND kind = 'ENTRY' AND ref = 'race:$race'")
    prizes=$(query "SELECT COUNT(*) FROM ledger WHERE user_id = $user AND kind = 'PRIZE' AND ref = 'race:$race'")
    want=0
    [ "$user" = "$winner" ] && want=1
    [ "$entries" = 1 ] && [ "$prizes" = "$want" ] ||
      fail "player $phone: $entries entry debits, $prizes prizes for race $race"
  done
done
refunds=$(query "SELECT COUNT(*) FROM ledger WHERE kind = 'REFUND'")
[ "$refunds" = 0 ] || fail "$refunds refunds"
echo "run_window: the bot opponent raced the person $races time(s) ($person); each race settled once"
