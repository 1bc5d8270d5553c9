#!/usr/bin/env bash
# End-to-end: archers and shielded enemies on the stage in the real window. The game reads a copy of its
# shipped files whose first waves are archers and shield bearers only; the save gives Isvel a strong
# attack and hit points to spare, and a real click switches her automatic attack on. With
# AURAFALL_LOG_ENEMIES=1 the log names every volley, shield break and damage number with the enemy's
# object index, so the check can tell:
#   - an archer's volley is on screen: screenshots taken just after a logged volley hold the arrow's
#     own colours (its red fletching and brown shaft, found nowhere else on the stage);
#   - a shield breaks before its enemy shows a damage number: the first enemy whose shield broke has no
#     damage number before the break and at least one after it.
# Screenshots stay in WORK_DIR (arrows_*.png, shields.png).
#   cast_test.sh PROGRAM WORK_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1" "$2"

# Pixels of the arrow's fletching and shaft colours in a screenshot (within 1 %: the arrow is drawn
# unfiltered, and nothing else on the stage uses them).
arrow_pixels() { e2e_colour_pixels "$1" 1% "#d84a4a" "#8a5a32"; }

# The shipped files with archers and shield bearers as the first waves.
e2e_copy_assets
e2e_edit_json "$assets/enemies.json" 'data["spawner"]["initialNormalEnemies"] = ["Bramblearcher", "Cragguard"]'

# A first start writes the save; the run then plays with a strong attack and a deep pool of hit points.
e2e_first_save cast
e2e_set_save baseAttack=220 maxHealth=5000 currentLanguage=English

e2e_start cast AURAFALL_ASSETS_DIR="$assets" AURAFALL_LOG_ENEMIES=1 -- --scene 1
sleep 1.5
e2e_logged 'Scene "Stage01" loaded' || fail "the stage did not load"
e2e_shot stage_start.png
e2e_click "${auto_switch[@]}"
baseline="$(arrow_pixels stage_start.png)"

# Arrows in flight: a burst of screenshots right after each logged volley until one shows them.
seen=""
for volley in 1 2 3 4 5 6; do
  e2e_wait_log "Volley of" "$volley" 60
  for i in 1 2 3; do
    sleep 0.12
    e2e_shot "arrows_${volley}_$i.png"
    px="$(arrow_pixels "arrows_${volley}_$i.png")"
    if [ "$px" -gt $((baseline + 40)) ]; then seen="arrows_${volley}_$i.png"; break 2; fi
  done
done
[ -n "$seen" ] || fail "no screenshot after six volleys shows an arrow (arrow-coloured pixels stayed near $baseline)"
echo "arrows in flight: $seen holds $px arrow-coloured pixels (the stage alone $baseline)"
grep -m 1 -F "Volley of" "$log" | sed 's/.*\] //'

# A shield broken, then the damage numbers of its enemy.
e2e_wait_log "Shield broken on" 1 90
first="$(grep -m 1 -F 'Shield broken on' "$log" | sed -E 's/.*Shield broken on ([^ ]+).*/\1/')"
echo "first shield broken: $first"
name="$(printf '%s' "$first" | sed 's/[][().*^$+?{}|\\]/\\&/g')"  # the name as a literal in a pattern
numbered() { grep -q -E "Damage number [0-9]+ \(element [0-9]+\) on $name\$" "$log"; }
e2e_poll 15 numbered || true
e2e_shot shields.png
e2e_close
order="$(grep -n -E "Shield broken on $name\$|Damage number [0-9]+ \(element [0-9]+\) on $name\$" "$log")"
sed -n '1,4s/\[[^]]*\] //gp' <<<"$order"
[[ "$(head -n 1 <<<"$order")" == *"Shield broken"* ]] || fail "$first showed a damage number before its shield broke"
[[ "$order" == *"Damage number"* ]] || fail "$first showed no damage number after its shield broke"
e2e_expect_no_error
echo "PASS: an archer's arrows fly on screen, and a shield breaks before its enemy shows damage numbers"
