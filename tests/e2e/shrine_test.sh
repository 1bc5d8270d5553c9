#!/usr/bin/env bash
# End-to-end: a shrine on the stage in the real window, driven by real input only. Isvel walks to the
# Fyrel shrine and waits there until the first enemies have hurt her; a real F press raises the
# hit-point bar and lowers the shrine's bar; a real Q press turns her slashes to the shrine's flame
# colour (the automatic attack is switched on by a real click so she slashes the enemies around her),
# and the damage numbers her slashes raise (logged with AURAFALL_LOG_ENEMIES=1) turn from Physical to
# Fyrel with it.
#   shrine_test.sh PROGRAM WORK_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1" "$2"

hp_bar() { e2e_mean "$1" 340x22+30+29; }
# Pixels of the shrine's flame colour (#ff6a3d, within a few percent) in a box around the character.
flame_pixels() { e2e_colour_pixels -crop 400x300+440+210 "$1" 9% '#ff6a3d'; }

e2e_start shrine LANG=en_US.UTF-8 LC_ALL= LC_MESSAGES= AURAFALL_LOG_ENEMIES=1 -- --scene 1
sleep 2
e2e_logged 'Scene "Stage01" loaded' || fail "the stage did not load"
e2e_shot start.png
full="$(hp_bar start.png)"

# To the left, next to the Fyrel shrine; the camera follows, so the shrine's bar stays in one place.
e2e_drag "${move_stick[0]}" "${move_stick[1]}" $((move_stick[0] - 80)) "${move_stick[1]}" 4
sleep 0.75
e2e_release
sleep 0.5
e2e_shot at_shrine.png
# The bar under the shrine: the character stops against the shrine, so the bar sits just below the centre.
# Its fill is counted in the flame colour, so a heal number floating over it does not read as a fuller bar.
shrine_bar() { e2e_colour_pixels -crop 260x24+460+330 "$1" 4% '#ff6a3d'; }
bar_before="$(shrine_bar at_shrine.png)"

hurt=""
for i in $(seq 1 60); do
  sleep 1
  e2e_shot "waiting.png"
  if awk -v a="$full" -v b="$(hp_bar waiting.png)" 'BEGIN { exit !(b < a - 0.02) }'; then hurt=1; break; fi
done
[ -n "$hurt" ] || fail "no enemy hurt the character within a minute"
sleep 0.6  # the trailing bar settles
e2e_shot hurt.png
xdotool key --window "$window" f
# The bar rises over its tween while the crowd keeps biting; on a loaded machine the frames come slowly,
# so the rise is looked for over a few seconds rather than in one shot.
healed=""
for i in $(seq 1 10); do
  sleep 0.3
  e2e_shot healed.png
  if awk -v a="$(hp_bar hurt.png)" -v b="$(hp_bar healed.png)" 'BEGIN { exit !(b > a + 0.01) }'; then healed=1; break; fi
done
[ -n "$healed" ] || fail "F at the shrine did not raise the hit-point bar"
# The shrine's bar drops at once, but an Emberling or a flame-coloured number passing over it adds its
# own flame pixels to one shot: the drop is looked for over a few shots.
drained=""
for i in $(seq 1 10); do
  if awk -v a="$bar_before" -v b="$(shrine_bar healed.png)" 'BEGIN { exit !(b < a - 20) }'; then drained=1; break; fi
  sleep 0.3
  e2e_shot healed.png
done
[ -n "$drained" ] || fail "F at the shrine did not lower the shrine's bar"

# The slashes before and after Q: only after it do they carry the flame colour.
e2e_click "${auto_switch[@]}"
sleep 2
before=0
for i in 1 2 3 4 5 6; do e2e_shot "slash_before_$i.png"; before=$((before + $(flame_pixels "slash_before_$i.png"))); sleep 0.15; done
mark="$(wc -l <"$log")"
xdotool key --window "$window" q
sleep 0.5
after=0
for i in 1 2 3 4 5 6; do e2e_shot "slash_after_$i.png"; after=$((after + $(flame_pixels "slash_after_$i.png"))); sleep 0.15; done
echo "flame-coloured pixels around the character: $before before Q, $after after"
[ "$after" -gt $((before + 150)) ] || fail "Q at the shrine did not turn the slashes to its element"
# The next enemy she slashes shows a Fyrel number (element 2); give the crowd a few seconds to come.
fyrel_since_q() { tail -n +"$((mark + 1))" "$log" | grep -F '(element 2)' >/dev/null; }
e2e_poll 15 fyrel_since_q || true
e2e_close
# Physical is element 0 and Fyrel 2; the numbers take their colour from it.
numbers_before="$(head -n "$mark" "$log" | grep -c -F 'Damage number' || true)"
physical_before="$(head -n "$mark" "$log" | grep -c -F '(element 0)' || true)"
fyrel_after="$(tail -n +"$((mark + 1))" "$log" | grep -c -F '(element 2)' || true)"
echo "damage numbers: $physical_before of $numbers_before Physical before Q, $fyrel_after Fyrel after"
[ "$physical_before" -gt 0 ] || fail "no Physical damage number before Q"
[ "$fyrel_after" -gt 0 ] || fail "Q at the shrine did not turn the damage numbers to its element"
echo "PASS: F at the shrine heals from its pool and Q turns Isvel's slashes and their damage numbers to the shrine's element"
