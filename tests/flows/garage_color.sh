#!/usr/bin/env bash
# After the garage flows: the Zonda's paint is saved as the palette's red under its model
# name, and the cars the player only looked at have no colour saved.
set -euo pipefail
data=${KORVANE_DATA:?}
fail() { echo "garage_color: $*" >&2; exit 1; }

store=$data/settings.db
[ -s "$store" ] || fail "no settings store in $data"
value() { sqlite3 -readonly "$store" "SELECT value FROM prefs WHERE key = '$1'"; }
zonda=$(value Zonda)
[ "$zonda" = "#E53935FF" ] || fail "Zonda holds '$zonda', expected #E53935FF"
for looked in Sedan Coupe; do
  [ -z "$(value "$looked")" ] || fail "$looked has a colour saved: $(value "$looked")"
done
echo "garage_color: Zonda kept #E53935FF; Sedan and Coupe unpainted"
