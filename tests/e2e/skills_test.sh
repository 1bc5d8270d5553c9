#!/usr/bin/env bash
# End-to-end: the attack skills in the real window.
#  - As Kasrin (a save choosing her), automatic attack off: a real press and hold on the aiming stick
#    charges her Sunfire Beam's ring, fires the beam along the drag and fades it; letting go in the next
#    charge drains the ring back to rest. A screenshot is taken while the beam fires.
# (A level-up comes minutes into a real run, so the kit's cards, the re-roll and a picked ring are
# checked in the harness: tests/game/skills/kit_test.cpp.) Beam states are logged with AURAFALL_LOG_SKILLS=1.
#   skills_test.sh PROGRAM WORK_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1" "$2"

# --- Kasrin's beam
e2e_start_as 1 kasrin AURAFALL_LOG_SKILLS=1 -- --scene 1
sleep 2
[ "$(e2e_count 'Beam Charging')" -eq 0 ] || fail "the beam charged before the aiming stick was touched"
# Press and drag straight up, then hold: charge (about 0.8 s), fire (2 s), fade, and a new charge.
e2e_drag "${aim_stick[@]}" "${aim_stick[0]}" $((aim_stick[1] - 70)) 5
e2e_wait_log 'Beam Emitting' 1 4 "holding the aiming stick did not fire the beam within 4 s"
sleep 0.6
e2e_shot kasrin_beam.png
e2e_wait_log 'Beam Fading' 1 4 "the beam did not fade"
e2e_wait_log 'Beam Charging' 2 2 "held through the fade, the beam did not charge again"
sleep 0.3
rests="$(e2e_count 'Beam Idle')"
e2e_release
e2e_wait_log 'Beam Idle' $((rests + 1)) 4 "released mid-charge, the ring did not drain back to rest"
[ "$(e2e_count 'Beam Emitting')" -eq 1 ] || fail "the drained charge fired anyway"
# It fired up the screen: about 90 degrees.
angle="$(grep -F 'Beam Emitting' "$log" | head -n 1 | sed -E 's/.*facing ([0-9]+) degrees.*/\1/')"
awk -v a="$angle" 'BEGIN { exit !(a > 60 && a < 120) }' || fail "the beam fired at $angle degrees, not up along the drag"
grep -F 'Beam ' "$log" | head -n 8
e2e_close

echo "PASS: Kasrin's beam charges, fires along the drag, fades, charges again while held and drains when let go"
