#!/usr/bin/env bash
# End-to-end: every launch of the real program plays its own random sequence. Two launches log different
# seeds and field different first enemies; a launch with AURAFALL_SEED set to a logged seed fields the
# same ones again; a seed that is not a whole number is a warning and a random seed.
#   seed_test.sh PROGRAM WORK_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1" "$2"

# The first five enemies fielded on the stage (type and place, without the player's place).
first_enemies() { grep -F "Enemy fielded:" "$work/$1.log" | head -n 5 | sed 's/.*Enemy fielded: //; s/, player at.*//'; }
# The seed a launch logged.
seed_of() { sed -n 's/.*Random seed \([0-9][0-9]*\) .*/\1/p' "$work/$1.log" | head -n 1; }
# launch NAME [ENV=VALUE...]: straight onto the stage until five enemies are fielded, then a clean close.
launch() {
  local name="$1"; shift
  e2e_start "$name" AURAFALL_LOG_ENEMIES=1 "$@" -- --scene 1
  e2e_wait_log "Enemy fielded" 5 40 "$name: five enemies were not fielded within 40 s"
  e2e_close
  [ -n "$(seed_of "$name")" ] || fail "$name logged no random seed"
}

launch one
launch two
[ "$(seed_of one)" != "$(seed_of two)" ] || fail "two launches logged the same seed $(seed_of one)"
[ "$(first_enemies one)" != "$(first_enemies two)" ] \
  || fail "two launches fielded the same first enemies: $(first_enemies one | tr '\n' ';')"

launch replay AURAFALL_SEED="$(seed_of one)"
[ "$(seed_of replay)" = "$(seed_of one)" ] || fail "AURAFALL_SEED=$(seed_of one) played seed $(seed_of replay)"
# Enemy types, and the places of the first three: the spawn points follow the player, whom a later
# enemy may already have pushed by a frame-timing-dependent amount.
kinds() { first_enemies "$1" | sed 's/ at .*//'; }
[ "$(kinds replay)" = "$(kinds one)" ] && [ "$(first_enemies replay | head -n 3)" = "$(first_enemies one | head -n 3)" ] \
  || fail "the replayed seed fielded $(first_enemies replay | tr '\n' ';') instead of $(first_enemies one | tr '\n' ';')"

launch bad AURAFALL_SEED=12abc
grep -F "[warning]" "$log" | grep -qF 'AURAFALL_SEED="12abc"' || fail "a bad AURAFALL_SEED gave no warning"
[ "$(seed_of bad)" != "12" ] || fail "a bad AURAFALL_SEED was read as 12"

echo "PASS: seeds $(seed_of one) and $(seed_of two) field different enemies; a logged seed replays; a bad one warns"
