#!/usr/bin/env bash
# Bots race for money in pairs (scripts/bots) against the real game server (--dev, a fresh
# database, one car entry of 10 Rs. over three blocks) and the room service on free ports.
# Afterwards every race on the server is settled once and agrees with what the bots wrote: each
# entry debited once, the prize credited once, to the bot that reported the win, no refund, and
# every wallet the deposits less the entries plus the prizes.
# Usage: bots.sh BUILD_DIR DATA_DIR [BOTS] [RACES]
set -eEuo pipefail
trap 'echo "bots.sh:$LINENO: \"$BASH_COMMAND\" failed (status $?)" >&2' ERR
build=$1 data=$2 count=${3:-2} races=${4:-1}
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
pids=()
cleanup() {
  local status=$?
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT
fail() { echo "bots: $*" >&2; exit 1; }
# shellcheck source=../support/race-services.sh
source "$root/tests/support/race-services.sh"
start_race_services "$root/tests/flows/race_entry.json"

rm -rf "$data"
KORVANE_BUILD=$build "$root/scripts/bots" "$count" --races "$races" --seconds 150 \
  --server "$server" --rooms "$rooms" --dir "$data" || fail "scripts/bots failed"

query() { sqlite3 -cmd ".timeout 5000" "$work/server.db" "$1"; }
want=$((count * races / 2))
found=$(query "SELECT COUNT(*) FROM races WHERE state = 'COMPLETED'")
total=$(query "SELECT COUNT(*) FROM races")
[ "$found" = "$want" ] && [ "$total" = "$want" ] ||
  fail "$found completed of $total races on the server, not $want"
refunds=$(query "SELECT COUNT(*) FROM ledger WHERE kind = 'REFUND'")
[ "$refunds" = 0 ] || fail "$refunds refunds"
for i in $(seq 1 "$count"); do
  user=$(query "SELECT id FROM users WHERE phone = '$(printf '90001%05d' "$i")'")
  [ -n "$user" ] || fail "bot$i is not on the server"
  lines=$(wc -l <"$data/bot$i.jsonl")
  wins=$(grep -c '"result":"won"' "$data/bot$i.jsonl" || true)
  [ "$lines" = "$races" ] || fail "bot$i wrote $lines race lines, not $races"
  # Each race of the bot: its entry debited once; a prize exactly for the races it won.
  entries=$(query "SELECT COUNT(*) FROM ledger WHERE user_id = $user AND kind = 'ENTRY'")
  distinct=$(query "SELECT COUNT(DISTINCT ref) FROM ledger WHERE user_id = $user AND kind = 'ENTRY'")
  prizes=$(query "SELECT COUNT(*) FROM ledger WHERE user_id = $user AND kind = 'PRIZE'")
  [ "$entries" = "$races" ] && [ "$distinct" = "$races" ] ||
    fail "bot$i was debited $entries times over $distinct races, not $races"
  [ "$prizes" = "$wins" ] || fail "bot$i was credited $prizes prizes for $wins reported wins"
  unpaid=$(query "SELECT COUNT(*) FROM races WHERE winner_id = $user AND id NOT IN
    (SELECT CAST(substr(ref, 6) AS INTEGER) FROM ledger WHERE user_id = $user AND kind = 'PRIZE')")
  [ "$unpaid" = 0 ] || fail "bot$i won $unpaid races without their prize"
  deposits=$(query "SELECT COALESCE(SUM(d_deposit), 0) FROM ledger WHERE user_id = $user AND kind = 'DEPOSIT'")
  balance=$(query "SELECT deposit_paise + winning_paise + bonus_paise FROM users WHERE id = $user")
  [ "$balance" = $((deposits - races * 1000 + wins * 1800)) ] ||
    fail "bot$i holds $balance paise after deposits of $deposits, $races entries and $wins prizes"
  # The wallet the bot read in the lobby after its last race is the server's balance.
  shown=$(tail -n1 "$data/bot$i.jsonl" | sed -nE 's/.*"wallet":"([0-9.]+)".*/\1/p')
  [ "$shown" = "$(awk -v p="$balance" 'BEGIN { printf "%.2f", p / 100 }')" ] ||
    fail "bot$i's lobby showed $shown after its last race; the server holds $balance paise"
done
winners=$(query "SELECT COUNT(*) FROM races WHERE winner_id IS NOT NULL")
[ "$winners" = "$want" ] || fail "$winners of $want races have a winner"
echo "bots: $count bots raced $want races for money; each settled once, as the bots reported"
