#!/usr/bin/env bash
# End-to-end: the lobby in the real window, driven by real mouse and key input only.
#  1. With 500 banked, walk to the bench, press F, buy a level of maximum hit points and close: the save
#     shows the level raised and the currency lowered, and after a restart the shop still shows it.
#  2. With Dorran buyable and exactly his price banked, the character panel buys him (currency 0) and a
#     second confirm chooses him: the lobby character changes and the save holds index 2.
#  3. An attack on the gate opens it; walking in zooms the camera, the loading screen with its bar shows,
#     and the stage loads as bright as when it is entered directly.
#   lobby_test.sh PROGRAM WORK_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1" "$2"

# Points of the 1920 x 1080 reference canvas as a 1280 x 720 window shows them (2/3 scale, y down).
move_stick=(200 540)
aim_stick=(1080 540)
shop_confirm=(967 567)
panel_close=(1100 105)
characters_button=(469 687)  # the title row's Characters button
dorran_card=(640 267)
character_confirm=(1000 580)

brightness() { convert "$work/$1" -colorspace Gray -format '%[fx:mean]' info:; }
# crop FILE W H X Y OUT: a part of a screenshot, for comparing what one label or figure shows.
crop() { convert "$work/$1" -crop "$2x$3+$4+$5" +repage "$work/$6"; }
differs() { compare -metric AE -fuzz 8% "$work/$1" "$work/$2" null: 2>&1 || true; }
save_value() { python3 -c "import json,sys; d=json.load(open(sys.argv[1])); print(eval('d'+sys.argv[2]))" "$data/PlayerBaseStats.json" "$1"; }
edit_save() { python3 -c "import json,sys; p=sys.argv[1]; d=json.load(open(p)); exec(sys.argv[2]); json.dump(d, open(p,'w'))" "$data/PlayerBaseStats.json" "$1"; }
# walk DX DY SECONDS: holds the movement stick deflected that way for a while.
walk() {
  e2e_drag "${move_stick[0]}" "${move_stick[1]}" $((move_stick[0] + $1)) $((move_stick[1] + $2)) 4
  sleep "$3"
  e2e_release
  sleep 0.3
}
press_f() { xdotool key --window "$window" f; sleep 0.4; }

# ---- 1. the bench and the shop
e2e_start first
sleep 1.5
e2e_close
e2e_wait_file "$data/PlayerBaseStats.json" 5
edit_save "d['savedOrvel'] = 500"

e2e_start first
sleep 1.5
e2e_shot lobby.png
press_f
e2e_shot lobby_f_away.png
[ "$(differs lobby.png lobby_f_away.png)" -lt 20000 ] || fail "F opened something away from the bench"
walk 60 56 0.55     # down and to the right, to the bench
e2e_shot at_bench.png
press_f
e2e_shot shop.png
awk -v a="$(brightness at_bench.png)" -v b="$(brightness shop.png)" 'BEGIN { exit !(b < a * 0.85) }' \
  || fail "F at the bench did not open the shop"
crop shop.png 110 40 316 218 shop_level_before.png
e2e_click "${shop_confirm[@]}"
sleep 0.5
e2e_shot shop_bought.png
crop shop_bought.png 110 40 316 218 shop_level_after.png
[ "$(differs shop_level_before.png shop_level_after.png)" -gt 30 ] || fail "the shop's level label did not change after the purchase"
e2e_click "${panel_close[@]}"
sleep 0.5
e2e_shot shop_closed.png
awk -v a="$(brightness at_bench.png)" -v b="$(brightness shop_closed.png)" 'BEGIN { exit !(b > a * 0.9) }' \
  || fail "Close did not close the shop"
[ "$(save_value "['lvMaxHealth']")" = 2 ] || fail "the save does not hold the raised level"
[ "$(save_value "['savedOrvel']")" = 300 ] || fail "the save does not hold the lowered currency"
e2e_close

e2e_start first
sleep 1.5
walk 60 56 0.55
press_f
e2e_shot shop_restarted.png
crop shop_restarted.png 110 40 316 218 shop_level_restarted.png
[ "$(differs shop_level_after.png shop_level_restarted.png)" -lt 30 ] || fail "after a restart the shop does not show the bought level"
e2e_close
echo "bench: bought Max HP level 2 for 200, kept after a restart"

# ---- 2. buying and choosing Dorran
e2e_start dorran
sleep 1.5
e2e_close
e2e_wait_file "$data/PlayerBaseStats.json" 5
edit_save "d['savedOrvel'] = 800; d['characterUnlockList'][2]['characterState']['accessible'] = True"
e2e_start dorran AURAFALL_LOG_PLAYER=1
sleep 1.5
e2e_shot isvel.png
e2e_click "${characters_button[@]}"
sleep 0.5
e2e_click "${dorran_card[@]}"
sleep 0.4
e2e_click "${character_confirm[@]}"
sleep 0.5
e2e_shot dorran_bought.png
[ "$(save_value "['savedOrvel']")" = 0 ] || fail "buying Dorran did not spend his price"
[ "$(save_value "['characterUnlockList'][2]['characterState']['owned']")" = True ] || fail "Dorran is not owned after buying"
[ "$(save_value "['selectedCharacterIndex']")" = 0 ] || fail "buying chose the character"
e2e_click "${character_confirm[@]}"
sleep 0.5
[ "$(save_value "['selectedCharacterIndex']")" = 2 ] || fail "the second confirm did not choose Dorran"
e2e_click "${panel_close[@]}"
sleep 0.5
e2e_shot dorran.png
# The character stands where it was: compare a box around its feet before and after.
read -r px py < <(grep -F "Player spawned (" "$log" | tail -n 1 | sed -E 's/.*\(([-0-9.]+), ([-0-9.]+)\).*/\1 \2/' \
  | awk '{ printf "%d %d\n", 640 + $1 * 64 - 48, 360 - $2 * 64 - 110 }')
crop isvel.png 96 120 "$px" "$py" isvel_figure.png
crop dorran.png 96 120 "$px" "$py" dorran_figure.png
[ "$(differs isvel_figure.png dorran_figure.png)" -gt 400 ] || fail "the lobby character did not change to Dorran"
e2e_close
echo "characters: Dorran bought for 800, then chosen"

# ---- 3. the gate
e2e_start gate AURAFALL_LOG_ATTACKS=1
sleep 1.5
walk 80 -8 0.95      # to the right, below the gate
e2e_drag "${aim_stick[0]}" "${aim_stick[1]}" "${aim_stick[0]}" $((aim_stick[1] - 70)) 4
sleep 1.2            # attacks toward the gate
e2e_release
sleep 0.5
e2e_shot gate_hit.png
e2e_drag "${move_stick[0]}" "${move_stick[1]}" "${move_stick[0]}" $((move_stick[1] - 70)) 4
sleep 0.5
e2e_release
sleep 0.2
e2e_shot entrance.png
[ "$(differs gate_hit.png entrance.png)" -gt 200000 ] || fail "walking into the gate did not zoom the camera"
sleep 1.3
e2e_shot loading.png
awk -v b="$(brightness loading.png)" 'BEGIN { exit !(b < 0.2) }' || fail "the loading screen did not show"
grep -q 'Scene "Stage01" loaded' "$log" && fail "the stage took over before the loading screen's hold"
for _ in $(seq 1 60); do grep -q 'Scene "Stage01" loaded' "$log" && break; sleep 0.1; done
grep -q 'Scene "Stage01" loaded' "$log" || fail "the stage did not load through the gate"
sleep 2
e2e_shot stage_through_gate.png
e2e_close

e2e_start direct -- --scene 1
sleep 2
e2e_shot stage_direct.png
e2e_close
awk -v a="$(brightness stage_direct.png)" -v b="$(brightness stage_through_gate.png)" \
  'BEGIN { exit !(b < a * 1.15 && b > a * 0.85) }' || fail "the stage entered through the gate is not as bright as entered directly"
echo "PASS: the bench's shop buys and keeps an upgrade, Dorran is bought then chosen, and the gate leads to the stage"
