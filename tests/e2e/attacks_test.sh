#!/usr/bin/env bash
# End-to-end: the normal attacks in the real window. As Isvel on the stage, a real click on the heads-up
# display's automatic-attack switch starts the sword: slashes hit the coming enemies within 10 s and a
# screenshot catches a slash with a damage number. As Kasrin (a save choosing her), automatic attack off:
# a real drag on the aiming stick fires arrows that way, and with the stick released none flies.
# Attacks, hits and shots are logged with AURAFALL_LOG_ATTACKS=1.
#   attacks_test.sh PROGRAM WORK_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1" "$2"

# --- Isvel, automatic attack switched on by a click.
e2e_start isvel AURAFALL_LOG_ATTACKS=1 -- --scene 1
sleep 1.5
[ "$(e2e_count 'Attack 1 toward')" -eq 0 ] || fail "an attack came before automatic attack was switched on (its default is off)"
e2e_click "${auto_switch[@]}"
e2e_wait_log 'Slash hit' 1 10 "no slash hit an enemy within 10 s of switching automatic attack on"
# A few frames right after the next hits: the slash and its damage number over the enemy.
for i in 1 2 3 4 5 6; do import -window root "$work/isvel_fight_$i.png"; sleep 0.08; done
e2e_shot isvel_fight.png
echo "Isvel: $(e2e_count 'Slash hit') slash hits, $(e2e_count 'toward') attacks"
grep -F 'Slash hit' "$log" | head -n 3
e2e_close

# --- Kasrin, chosen in the save; automatic attack off.
e2e_start_as 1 kasrin AURAFALL_LOG_ATTACKS=1 -- --scene 1
sleep 2
[ "$(e2e_count 'fired toward')" -eq 0 ] || fail "Kasrin shot before the aiming stick was touched"
# Drag the aiming stick up and to the left and hold it there.
e2e_drag "${aim_stick[@]}" $((aim_stick[0] - 60)) $((aim_stick[1] - 60)) 6
sleep 1.5
import -window root "$work/kasrin_aiming.png" || true
e2e_release
sleep 0.3
fired="$(e2e_count 'fired toward')"
echo "Kasrin: $fired arrows while the stick was held"
[ "$fired" -ge 2 ] || fail "holding the aiming stick fired $fired arrows in 1.5 s"
# Every arrow went the way of the drag: up and to the left on screen.
grep -F 'fired toward' "$log" | sed -E 's/.*toward \(([-0-9.]+), ([-0-9.]+)\).*/\1 \2/' | while read -r x y; do
  awk -v x="$x" -v y="$y" 'BEGIN { exit !(x < -0.5 && y > 0.5) }' || fail "an arrow flew toward ($x, $y), not up and left"
done
sleep 2
after="$(e2e_count 'fired toward')"
[ "$after" -eq "$fired" ] || fail "arrows kept flying with the stick released ($fired then $after)"
e2e_shot kasrin_after.png
e2e_close
echo "PASS: the automatic switch starts Isvel's slashes and the aiming stick aims Kasrin's arrows"
