#!/usr/bin/env bash
# After the ranked leaderboard flow: its share is recorded with the rank, the store link and
# the poster, a 512 x 512 PNG in the data folder.
set -euo pipefail
data=${KORVANE_DATA:?}
fail() { echo "boards_shared: $*" >&2; exit 1; }
record=$(grep '"subject":"Leaderboard"' "$data/share.jsonl" | tail -n 1 || true)
[ -n "$record" ] || fail "nothing was shared from the leaderboard"
echo "$record" | grep -q 'I am at 2 in Korvane Leaderboard. Try to beat me. Download the korvane using this link: https://play.google.com/store/apps/details?id=' ||
  fail "unexpected text: $record"
poster=$(echo "$record" | sed -n 's/.*"file":"\([^"]*\)".*/\1/p')
[ "$(dirname "$poster")" = "$(cd "$data" && pwd)" ] || fail "the poster $poster is not in $data"
[ -s "$poster" ] || fail "no poster at $poster"
# A PNG's width and height are the big-endian words at bytes 16 and 20.
header=$(od -An -tx1 -N24 "$poster" | tr -d ' \n')
[ "${header:0:16}" = "89504e470d0a1a0a" ] || fail "the poster $poster is not a PNG"
[ "${header:32:16}" = "0000020000000200" ] || fail "the poster $poster is not 512 x 512: $header"
echo "boards_shared: $poster"
