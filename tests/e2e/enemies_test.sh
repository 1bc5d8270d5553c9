#!/usr/bin/env bash
# End-to-end: the stage's waves in the real program. Straight into the stage (--scene 1), the first
# enemies are fielded on the spawn ring outside the view and walk at the character: within 10 s a
# screenshot shows them, the log (AURAFALL_LOG_ENEMIES=1) shows where they came from, and the log holds
# no error. Screenshots stay in WORK_DIR.
#   enemies_test.sh PROGRAM WORK_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1" "$2"

# Pixels of the three first enemies' body colours (slime blue, imp red, bat blue and ice).
enemy_pixels_all() { e2e_colour_pixels "$1" 2% "#3b8fe0" "#b13e53" "#a6e8ff" "#3b5dc9"; }

e2e_start enemies AURAFALL_LOG_ENEMIES=1 -- --scene 1
sleep 1.2
e2e_shot enemies_start.png
sleep 7.5
e2e_shot enemies_coming.png
e2e_close

start_px="$(enemy_pixels_all enemies_start.png)"
coming_px="$(enemy_pixels_all enemies_coming.png)"
echo "enemy-coloured pixels: $start_px at the start, $coming_px after about 9 s"
[ "$coming_px" -gt $((start_px + 150)) ] || fail "no enemies in sight after about 9 s"

e2e_logged "Enemy fielded" || fail "the log names no fielded enemy (AURAFALL_LOG_ENEMIES=1)"
# Every fielding is off-screen: more than the 10 x 5.625 half-view away from the character.
grep -F "Enemy fielded" "$log" | sed -E 's/.*at \(([-0-9.]+), ([-0-9.]+)\), player at \(([-0-9.]+), ([-0-9.]+)\).*/\1 \2 \3 \4/' |
  awk '{ dx = $1 - $3; dy = $2 - $4; if (dx < 0) dx = -dx; if (dy < 0) dy = -dy; if (dx <= 10 && dy <= 5.625) bad++ }
       END { exit bad > 0 }' || fail "an enemy appeared inside the view"
e2e_expect_no_error
echo "PASS: enemies come at the character from outside the view and the log holds no error"
