#!/usr/bin/env bash
# After one race for money between the two flow players: settled once (race_ledger.sh).
set -euo pipefail
races=1
# shellcheck source=race_ledger.sh
source "$(dirname "$0")/race_ledger.sh"
