#!/usr/bin/env bash
# End-to-end: the timed skills in the real window, each a starting skill (a save chooses the character).
#  - Tavia on the stage: decoys are set down at the cooldown's spacing, each explodes exactly once with
#    its sound, the first one only once the stage is entered, and a screenshot shows enemies gathered
#    on a decoy.
#  - Mirel on the stage: the lightning-flower field strikes enemies; screenshots taken during a strike
#    show a chain, and the effect pools' idle counts are back at the next field.
#  - Dorran on the stage: his spring heals him (the hit points rise after enemies hurt him) and hurts
#    the enemies it catches.
# Casts, explosions, strikes, heals and area hits are logged with AURAFALL_LOG_SKILLS=1.
#   timed_skills_test.sh PROGRAM WORK_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1" "$2"

# The log from the stage's load on.
stage_log() { sed -n '/Scene "Stage01" loaded/,$p' "$log"; }
stage_count() { stage_log | grep -c -F "$1" || true; }
stage_logged() { [ "$(stage_count "$1")" -ge "$2" ]; }  # stage_logged TEXT COUNT

# play NAME INDEX: the stage with the character at INDEX.
play() { e2e_start_as "$2" "$1" AURAFALL_LOG_SKILLS=1 -- --scene 1; }

# --- Tavia's decoys (level 1: one every 9 s, each living 5 s)
play tavia 4
e2e_poll 16 stage_logged 'skill_Bramblejack casts' 2 || fail "fewer than two decoys in 16 s"
sleep 3.5  # the second decoy has been drawing the crowd for a while
e2e_shot tavia_decoy.png
e2e_poll 6 stage_logged 'Bramblejack explodes' 2 || true
sleep 0.5
casts="$(stage_count 'skill_Bramblejack casts')"
explosions="$(stage_count 'Bramblejack explodes')"
stage_log | grep -E 'Bramblejack (casts|explodes)'
# A decoy set down less than its life ago has not exploded yet.
[ "$(stage_count 'skill_Bramblejack casts')" -le 2 ] || casts=$((casts - 1))
[ "$explosions" -eq "$casts" ] || fail "$casts decoys but $explosions explosions"
[ "$(e2e_count ', silent')" -eq 0 ] || fail "an explosion played no sound"
stage_log | grep -F 'skill_Bramblejack casts at' | sed -E 's/.* at ([0-9.]+) s.*/\1/' | awk '
  NR > 1 { d = $1 - prev; if (d < 8.9 || d > 9.2) { print "spacing " d; bad = 1 } } { prev = $1 } END { exit bad }' ||
  fail "decoys were not set down 9 s apart"
# Started straight on the stage, the starting skill casts once at the start: never in the lobby on the way.
[ "$(e2e_count 'skill_Bramblejack casts')" -eq "$(stage_count 'skill_Bramblejack casts')" ] ||
  fail "the starting skill also cast before the stage was entered"
e2e_close

# --- Mirel's field (level 1: one every 7 s, striking every 0.8 s for 4 s)
play mirel 3
e2e_wait_log 'Thornspark strikes' 1 12.5 "the field struck no enemy within 12 s"
# Frames in quick succession at the next strikes: the chains and hit flashes.
for i in 1 2 3 4 5 6; do import -window root "$work/mirel_strike_$i.png"; sleep 0.12; done
e2e_shot mirel_strike.png
e2e_poll 12 stage_logged 'Thornspark field planted' 3 || true
stage_log | grep -F 'Thornspark field planted' | head -n 3
first="$(stage_log | grep -F 'Thornspark field planted' | head -n 1 | sed -E 's/.*planted; //')"
last="$(stage_log | grep -F 'Thornspark field planted' | tail -n 1 | sed -E 's/.*planted; //')"
[ "$(stage_count 'Thornspark field planted')" -ge 2 ] || fail "no second field"
[ "$first" = "$last" ] || fail "the effect pools did not come back: '$first' then '$last'"
echo "Mirel: $(e2e_count 'Thornspark strikes') strikes"
e2e_close

# --- Dorran's spring (level 1: one every 8 s, healing 5)
play dorran 2
rose() { grep -E 'heals [0-9]+: hit points ([0-9]+) -> ([0-9]+)' "$log" | awk '{ if ($(NF) > $(NF-2)) found = 1 } END { exit !found }'; }
sprung() { rose && e2e_logged 'Area(Clone) hits'; }
e2e_poll 60 sprung || true
grep -F ' heals ' "$log" | head -n 6
rose || fail "the spring never raised Dorran's hit points in 60 s"
e2e_logged 'Area(Clone) hits' || fail "the spring hurt no enemy in 60 s"
e2e_shot dorran_spring.png
echo "Dorran: $(e2e_count 'Area(Clone) hits') enemies hurt by his springs"
e2e_close
echo "PASS: Tavia's decoys, Mirel's field and Dorran's spring work in the real window"
