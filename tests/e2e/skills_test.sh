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

# Window pixels of a 1280 x 720 window (2/3 of the 1920 x 1080 reference canvas).
aim_stick=(1080 540)

count() { grep -c -F "$1" "$log" || true; }

# --- Kasrin's beam
e2e_start kasrin
e2e_wait_file "$data/PlayerBaseStats.json" 10
sleep 1
e2e_close
sed -i -E 's/"selectedCharacterIndex": [0-9]+/"selectedCharacterIndex": 1/' "$data/PlayerBaseStats.json"
e2e_start kasrin AURAFALL_LOG_SKILLS=1 -- --scene 1
sleep 2
[ "$(count 'Beam Charging')" -eq 0 ] || fail "the beam charged before the aiming stick was touched"
# Press and drag straight up, then hold: charge (about 0.8 s), fire (2 s), fade, and a new charge.
e2e_drag "${aim_stick[@]}" "${aim_stick[0]}" $((aim_stick[1] - 70)) 5
for i in $(seq 1 40); do [ "$(count 'Beam Emitting')" -gt 0 ] && break; sleep 0.1; done
[ "$(count 'Beam Emitting')" -gt 0 ] || fail "holding the aiming stick did not fire the beam within 4 s"
sleep 0.6
e2e_shot kasrin_beam.png
for i in $(seq 1 40); do [ "$(count 'Beam Fading')" -gt 0 ] && break; sleep 0.1; done
[ "$(count 'Beam Fading')" -gt 0 ] || fail "the beam did not fade"
for i in $(seq 1 20); do [ "$(count 'Beam Charging')" -ge 2 ] && break; sleep 0.1; done
[ "$(count 'Beam Charging')" -ge 2 ] || fail "held through the fade, the beam did not charge again"
sleep 0.3
rests="$(count 'Beam Idle')"
e2e_release
for i in $(seq 1 40); do [ "$(count 'Beam Idle')" -gt "$rests" ] && break; sleep 0.1; done
[ "$(count 'Beam Idle')" -gt "$rests" ] || fail "released mid-charge, the ring did not drain back to rest"
[ "$(count 'Beam Emitting')" -eq 1 ] || fail "the drained charge fired anyway"
# It fired up the screen: about 90 degrees.
angle="$(grep -F 'Beam Emitting' "$log" | head -n 1 | sed -E 's/.*facing ([0-9]+) degrees.*/\1/')"
awk -v a="$angle" 'BEGIN { exit !(a > 60 && a < 120) }' || fail "the beam fired at $angle degrees, not up along the drag"
grep -F 'Beam ' "$log" | head -n 8
e2e_close

echo "PASS: Kasrin's beam charges, fires along the drag, fades, charges again while held and drains when let go"
