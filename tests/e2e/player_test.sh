#!/usr/bin/env bash
# End-to-end: the player character in the real window. Dragging the movement stick with the real mouse
# walks the character; a click on the dash button dashes with after-images. Screenshots before, during
# and after stay in WORK_DIR; the character's logged positions (AURAFALL_LOG_PLAYER=1) are checked.
#   player_test.sh PROGRAM WORK_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1" "$2"

e2e_start player AURAFALL_LOG_PLAYER=1
sleep 1.5

# The movement stick pushed to the right (and a touch up) for a second, then the dash button.
e2e_shot player_before.png
e2e_drag "${move_stick[@]}" $((move_stick[0] + 80)) $((move_stick[1] - 8)) 4
sleep 1.0  # about 5 world units of walking to the right
import -window root "$work/player_walking.png" || true
e2e_release
sleep 0.3
e2e_shot player_walked.png
e2e_click "${dash_button[@]}"
sleep 0.12
e2e_shot player_dash.png
sleep 0.8
walked_diff="$(e2e_differ player_before.png player_walked.png)"
echo "pixels changed by walking: $walked_diff"
e2e_close

# Where it spawned, where the dash began and ended, where it was at exit.
player_x() { grep -F "Player $1 (" "$log" | tail -n 1 | sed -E 's/.*\(([-0-9.]+), ([-0-9.]+)\).*/\1/'; }
spawn_x="$(player_x spawned)"
dash_from_x="$(player_x "dash from")"
dash_to_x="$(player_x "dash to")"
exit_x="$(player_x removed)"
echo "player x: spawned $spawn_x, dash from $dash_from_x to $dash_to_x, at exit $exit_x"
[ -n "$spawn_x" ] && [ -n "$exit_x" ] || fail "the program did not log the character's position (AURAFALL_LOG_PLAYER=1)"
awk -v a="$spawn_x" -v b="$dash_from_x" 'BEGIN { exit !(b > a + 2) }' || fail "dragging the movement stick did not walk the character right"
[ -n "$dash_from_x" ] && [ -n "$dash_to_x" ] || fail "a click on the dash button did not dash"
awk -v a="$dash_from_x" -v b="$dash_to_x" 'BEGIN { exit !(b > a + 1.5) }' || fail "the dash did not carry the character forward"
echo "PASS: the stick walks the character and the dash button dashes"
