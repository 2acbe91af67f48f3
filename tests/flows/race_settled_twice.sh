#!/usr/bin/env bash
# After a race for money and its rematch in the same room: two races, each settled once
# (race_ledger.sh).
set -euo pipefail
races=2
# shellcheck source=race_ledger.sh
source "$(dirname "$0")/race_ledger.sh"
