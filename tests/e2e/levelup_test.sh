#!/usr/bin/env bash
# End-to-end: the level-up in the real window. On the stage as Isvel with automatic attack switched on by
# a real click, slain enemies drop gems that fly to her; "Lv.2" comes with the choice panel, whose cards
# are the ones on offer, while the timer stands still. A real click on the re-roll takes its price, which
# then doubles; a real click on a card and on confirm closes the panel and the timer runs again; the pause
# menu's equipped-skill page lists the picked skill and its level. A second run in Simplified Chinese
# shows the same panel in that language. Screenshots of both panels are kept.
#
# The game reads a copy of its shipped files in which the first enemies are worth 8 experience and 60
# Orvel, so that a level-up with enough currency for a re-roll comes after a few kills; the save gives the
# character a strong attack and a wide magnet. Pickups, level-ups, deals, re-rolls, picks and the
# equipped cards are logged with AURAFALL_LOG_LEVELUP=1.
#   levelup_test.sh PROGRAM WORK_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1" "$2"

skills_tab=(640 131)
timer_crop="200x46+540+6"

# How many pixels of the clock in the top middle changed between two screenshots.
timer_change() { e2e_differ "$1" "$2" 0 "$timer_crop"; }

# The shipped files with richer first enemies.
e2e_copy_assets
e2e_edit_json "$assets/enemies.json" <<'PY'
for enemy in data["roster"]:
    enemy["exp"], enemy["orvel"] = 8, 60
PY

# A first start writes the save; the runs then play with a strong attack and a wide magnet.
prepare_save() {  # prepare_save NAME LANGUAGE
  e2e_first_save "$1"
  e2e_set_save baseAttack=3000 magnetAreaRadius=6 currentLanguage="$2"
}

# --- English: gems, Lv.2, the panel, the frozen timer, a re-roll, a pick, the equipped page.
prepare_save en English
e2e_start en AURAFALL_ASSETS_DIR="$assets" AURAFALL_LOG_LEVELUP=1 -- --scene 1
sleep 1.5
e2e_click "${auto_switch[@]}"
e2e_wait_log "Collected ExpGem" 1 60
e2e_wait_log "Level up: Lv.2" 1 60
e2e_wait_log "SkillSelectionPanel deals" 1 5
sleep 1  # the cards flip in
e2e_shot levelup_en.png
deal="$(grep -F 'SkillSelectionPanel deals' "$log" | tail -n 1)"
echo "first deal: ${deal#*] }"
echo "$deal" | grep -q "MeleeAttackStrengthen" || grep -q "deals 3 cards" <<<"$deal" \
  || fail "the panel did not deal the cards on offer: $deal"
held="$(echo "$deal" | sed -E 's/.*\(held ([0-9]+)\).*/\1/')"
[ "$held" -ge 50 ] || fail "only $held Orvel held at the level-up; a re-roll needs 50"
sleep 1.5
e2e_shot levelup_en_later.png
changed="$(timer_change levelup_en.png levelup_en_later.png)"
[ "$changed" -eq 0 ] || fail "the timer ran while the choice panel was open"

# Re-roll: 50 taken, the next one costs 100.
e2e_click "${reroll_button[@]}"
e2e_wait_log "Re-roll paid" 1 5
grep -E "Re-roll paid 50, held [0-9]+, next price 100" "$log" >/dev/null \
  || fail "the re-roll did not take 50 and double: $(grep -F 'Re-roll paid' "$log" | tail -n 1)"
e2e_wait_log "SkillSelectionPanel deals" 2 5
sleep 0.8
e2e_shot rerolled_en.png

# A card, then confirm: the panel closes and the clock runs again.
e2e_click "${card_x[0]}" "$card_y"
sleep 0.3
e2e_click "${confirm_button[@]}"
e2e_wait_log "Picked" 1 5
picked="$(grep -F 'Picked' "$log" | tail -n 1 | sed -E 's/.*Picked ([A-Za-z0-9_]+), now (Lv\.[0-9]+).*/\1 \2/')"
echo "picked: $picked"
sleep 0.3
e2e_shot resumed_en.png
sleep 1.2
e2e_shot resumed_en_later.png
changed="$(timer_change resumed_en.png resumed_en_later.png)"
[ "$changed" -gt 0 ] || fail "the timer did not run again after the confirm"

# The pause menu's equipped-skill page lists the picked skill at its level.
name="${picked% *}"
level="${picked#* }"
grep -F "Equipped card $name shows Lv. ${level#Lv.}" "$log" >/dev/null \
  || fail "no equipped card shows $name at ${level}: $(grep -F 'Equipped card' "$log" | tail -n 3)"
if [ "$(e2e_count 'SkillSelectionPanel deals')" -le 2 ]; then
  xdotool key --window "$window" Escape
  sleep 0.6
  e2e_click "${skills_tab[@]}"
  sleep 0.6
  e2e_shot equipped_en.png
fi
e2e_close

# --- Simplified Chinese: the same panel in that language.
prepare_save zh "简体中文"
e2e_start zh AURAFALL_ASSETS_DIR="$assets" AURAFALL_LOG_LEVELUP=1 -- --scene 1
sleep 1.5
e2e_click "${auto_switch[@]}"
e2e_wait_log "SkillSelectionPanel deals" 1 60
sleep 1
e2e_shot levelup_zh.png
e2e_close
echo "PASS: gems fly in, Lv.2 opens the choice panel with the clock stopped, a re-roll costs 50 then 100, a pick resumes the run and shows on the equipped page"
