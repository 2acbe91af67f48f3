# Shared by the checks after races for money between the two flow players (9000012345, the
# faster, and 9000012346), each of whom added 100 Rs.: the server holds `races` races, every one
# settled once: COMPLETED, each entry debited once, the prize credited once, to the faster
# player, nothing refunded; the balances are the deposits less the entries plus the prizes.
# Sourced with `races` set, not run.
db=${KORVANE_SERVER_DB:?}
fail() { echo "race_ledger: $*" >&2; exit 1; }
query() { sqlite3 -cmd ".timeout 5000" "$db" "$1"; }

winner=$(query "SELECT id FROM users WHERE phone = '9000012345'")
loser=$(query "SELECT id FROM users WHERE phone = '9000012346'")
[ -n "$winner" ] && [ -n "$loser" ] || fail "the two flow players are not on the server"
found=$(query "SELECT COUNT(*) FROM races")
[ "$found" = "$races" ] || fail "$found races on the server, not $races: $(query "SELECT id, room_code, state FROM races")"
for race in $(query "SELECT id FROM races ORDER BY id"); do
  state=$(query "SELECT state FROM races WHERE id = $race")
  [ "$state" = COMPLETED ] || fail "race $race is $state"
  for user in "$winner" "$loser"; do
    entries=$(query "SELECT COUNT(*) FROM ledger WHERE user_id = $user AND kind = 'ENTRY' AND ref = 'race:$race'")
    [ "$entries" = 1 ] || fail "player $user was debited $entries times for race $race"
  done
  prizes_w=$(query "SELECT COUNT(*) FROM ledger WHERE user_id = $winner AND kind = 'PRIZE' AND ref = 'race:$race'")
  prizes_l=$(query "SELECT COUNT(*) FROM ledger WHERE user_id = $loser AND kind = 'PRIZE' AND ref = 'race:$race'")
  [ "$prizes_w" = 1 ] && [ "$prizes_l" = 0 ] || fail "race $race prizes: faster $prizes_w, slower $prizes_l"
done
refunds=$(query "SELECT COUNT(*) FROM ledger WHERE kind = 'REFUND'")
[ "$refunds" = 0 ] || fail "$refunds refunds"
balance() { query "SELECT deposit_paise + winning_paise + bonus_paise FROM users WHERE id = $1"; }
[ "$(balance "$winner")" = $((10000 + races * 800)) ] || fail "the faster player holds $(balance "$winner") paise"
[ "$(balance "$loser")" = $((10000 - races * 1000)) ] || fail "the slower player holds $(balance "$loser") paise"
echo "race_ledger: $races race(s) settled once each: both entries debited once, 18 Rs. to the faster player"
