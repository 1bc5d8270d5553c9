#!/usr/bin/env bash
# End-to-end: every launch of the real program plays its own random sequence. Two launches log different
# seeds and field different first enemies; a launch with AURAFALL_SEED set to a logged seed fields the
# same ones again; a seed that is not a whole number is a warning and a random seed.
#   seed_test.sh PROGRAM WORK_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1" "$2"
# These launches draw their own seeds, unlike the other checks.
e2e_seed=""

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
# The first three enemies' types, and where each stood from the player. Only the waves before the fight
# replay exactly: from about 8 s the crowd reaches the character, and the hits' crits, drops and sounds
# (whose cooldown runs on unscaled time) draw from the same random source at moments that follow the
# frame timing, so later waves may draw other numbers. The spawn points follow the player, whom the
# crowd may push by an amount that depends on frame timing, so the places themselves may differ a little.
replayed=3
kinds() { first_enemies "$1" | head -n "$replayed" | sed 's/ at .*//'; }
offsets() {
  grep -F "Enemy fielded:" "$work/$1.log" | head -n "$replayed" |
    sed 's/.* at (\([-0-9.]*\), \([-0-9.]*\)), player at (\([-0-9.]*\), \([-0-9.]*\)).*/\1 \2 \3 \4/' |
    awk '{ print $1 - $3, $2 - $4 }'
}
same_offsets() {
  paste <(offsets one) <(offsets replay) | awk 'NF != 4 { bad = 1 } { d1 = $1 - $3; d2 = $2 - $4; if (d1 < 0) d1 = -d1;
    if (d2 < 0) d2 = -d2; if (d1 > 0.05 || d2 > 0.05) bad = 1 } END { exit bad }'
}
[ "$(kinds replay)" = "$(kinds one)" ] && same_offsets \
  || fail "the replayed seed fielded $(first_enemies replay | head -n "$replayed" | tr '\n' ';') instead of $(first_enemies one | head -n "$replayed" | tr '\n' ';')"

launch bad AURAFALL_SEED=12abc
grep -F "[warning]" "$log" | grep -qF 'AURAFALL_SEED="12abc"' || fail "a bad AURAFALL_SEED gave no warning"
[ "$(seed_of bad)" != "12" ] || fail "a bad AURAFALL_SEED was read as 12"

echo "PASS: seeds $(seed_of one) and $(seed_of two) field different enemies; a logged seed replays; a bad one warns"
