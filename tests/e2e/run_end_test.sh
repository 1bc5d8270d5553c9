#!/usr/bin/env bash
# End-to-end: a run lived to its end is left by walking into the run-end entrance. The game reads a copy
# of its shipped files in which the run lasts 30 s (so the check does not wait fifteen minutes) and the
# enemies give no experience (no level-up panel stops the run); the save gives a strong character with
# hit points to spare. A real click switches the automatic attack on, a real drag on the movement stick
# kites away from the start, and when the time is up the entrance shows beside the character, in view;
# a drag toward it walks in, the settlement names the stage cleared and the save banks the run's coins.
# Screenshots stay in WORK_DIR (entrance.png, settled.png).
#   run_end_test.sh PROGRAM WORK_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1" "$2"

e2e_copy_assets
e2e_edit_json "$assets/run.json" 'data["gameDuration"] = 30'
e2e_edit_json "$assets/enemies.json" '
for enemy in data["roster"]:
    enemy["exp"] = 0'

e2e_first_save runend AURAFALL_ASSETS_DIR="$assets"
e2e_set_save baseAttack=3000 maxHealth=100000 magnetAreaRadius=6 savedOrvel=0 currentLanguage=English

e2e_start runend AURAFALL_ASSETS_DIR="$assets" AURAFALL_LOG_PLAYER=1 -- --scene 1
e2e_wait_log 'Scene "Stage01" loaded' 1 10
sleep 1
e2e_click "${auto_switch[@]}"

# Kite up and to the left, away from the start, for most of the run.
e2e_drag "${move_stick[@]}" $((move_stick[0] - 50)) $((move_stick[1] - 40))
sleep 20
e2e_release

e2e_wait_log "Run-end entrance shown at" 1 20 "the run-end entrance did not show when the time was up"
line="$(grep -m 1 -F "Run-end entrance shown at" "$log")"
echo "${line#*] }"
read -r ex ey px py < <(sed -E 's/.*shown at \(([-0-9.]+), ([-0-9.]+)\), beside the character at \(([-0-9.]+), ([-0-9.]+)\).*/\1 \2 \3 \4/' <<<"$line")
awk -v x="$px" -v y="$py" 'BEGIN { exit !(x * x + y * y > 25) }' || fail "the character did not kite away from the start ($px, $py)"
awk -v a="$ex" -v b="$ey" -v x="$px" -v y="$py" 'BEGIN { exit !((a - x) ^ 2 + (b - y) ^ 2 < 16) }' \
  || fail "the entrance ($ex, $ey) is not beside the character ($px, $py)"
sleep 0.3
e2e_shot entrance.png

# Walk into it: it stands to the right of the character.
e2e_drag "${move_stick[@]}" $((move_stick[0] + 60)) "${move_stick[1]}"
sleep 1.5
e2e_release
sleep 1.5
e2e_shot settled.png
banked="$(e2e_save_value savedOrvel)"
[ "$banked" -gt 0 ] || fail "walking into the entrance banked nothing (savedOrvel $banked)"
echo "banked $banked coins"
e2e_expect_no_error
e2e_close
echo "PASS: the run's end shows its entrance beside the character; walking in clears the run and banks $banked coins"
