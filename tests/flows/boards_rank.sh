#!/usr/bin/env bash
# Before the ranked leaderboard flow: prizes for the flow's player, as settled races leave them
# (a ledger row each and the same change of the winnings), placing the player strictly between
# the first and second of today and between the second and third of all time: one prize today
# and one from the year before, which counts for all time only.
set -euo pipefail
db=${KORVANE_SERVER_DB:?}
fail() { echo "boards_rank: $*" >&2; exit 1; }
query() { sqlite3 -cmd ".timeout 5000" "$db" "$1"; }

user=$(query "SELECT id FROM users WHERE phone = '9000012345'")
[ -n "$user" ] || fail "no player 9000012345 on the server"
top() {  # period, place: the amount at that place of the current period
  query "SELECT amount FROM board_totals WHERE board = 'WIN' AND period = '$1' AND
           start = (SELECT MAX(start) FROM board_totals WHERE board = 'WIN' AND period = '$1')
         ORDER BY amount DESC LIMIT 1 OFFSET $(($2 - 1))"
}
d1=$(top DAILY 1) d2=$(top DAILY 2) a2=$(top TOP_WINNING 2) a3=$(top TOP_WINNING 3)
[ -n "$d2" ] && [ $((d1 - d2)) -ge 2 ] || fail "today's first two ($d1, $d2) leave no room"
today=$(((d1 + d2) / 2))
old=$(((a2 + a3) / 2 - today))
[ $((a2 - a3)) -ge 2 ] && [ "$old" -gt 0 ] || fail "no room between $a2 and $a3 for $today"
query "BEGIN IMMEDIATE;
  INSERT INTO ledger (user_id, kind, d_deposit, d_winning, d_bonus, message, ref, created_at)
    VALUES ($user, 'PRIZE', 0, $today, 0, 'Prize for race flow-today', 'flow-today',
            CAST(strftime('%s') AS INTEGER)),
           ($user, 'PRIZE', 0, $old, 0, 'Prize for race flow-old', 'flow-old',
            CAST(strftime('%s') AS INTEGER) - 400 * 86400);
  UPDATE users SET winning_paise = winning_paise + $today + $old WHERE id = $user;
  COMMIT;"
echo "boards_rank: player $user won $today paise today (between $d1 and $d2) and $old before"
