#!/usr/bin/env bash
# After the private timed race for money between the two flow players: one race, recorded as a
# private TimeEvent race, settled once (race_ledger.sh).
set -euo pipefail
races=1
# shellcheck source=race_ledger.sh
source "$(dirname "$0")/race_ledger.sh"
kind=$(query "SELECT race_type || ' ' || mode FROM races")
[ "$kind" = "Private TimeEvent" ] || fail "the race was recorded as $kind"
echo "race_private_settled: a private TimeEvent race"
