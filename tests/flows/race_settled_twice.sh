#!/usr/bin/env bash
# After two races for money between the two flow players (a rematch in the same room, or a
# second search from the lobby): two races, each settled once (race_ledger.sh).
set -euo pipefail
races=2
# shellcheck source=race_ledger.sh
source "$(dirname "$0")/race_ledger.sh"
