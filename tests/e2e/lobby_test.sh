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
shop_confirm=(967 567)
panel_close=(1100 105)
characters_button=(469 687)  # the title row's Characters button
dorran_card=(640 267)
character_confirm=(1000 580)

# Pixels that differ between two screenshots, or between the same part (WxH+X+Y) of both.
differs() { e2e_differ "$1" "$2" 8% "${3:-}"; }
# walk DX DY SECONDS: holds the movement stick deflected that way for a while.
walk() {
  e2e_drag "${move_stick[0]}" "${move_stick[1]}" $((move_stick[0] + $1)) $((move_stick[1] + $2)) 4
  sleep "$3"
  e2e_release
  sleep 0.3
}
press_f() { xdotool key --window "$window" f; sleep 0.4; }

# ---- 1. the bench and the shop
e2e_first_save first
e2e_set_save savedOrvel=500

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
awk -v a="$(e2e_mean at_bench.png)" -v b="$(e2e_mean shop.png)" 'BEGIN { exit !(b < a * 0.85) }' \
  || fail "F at the bench did not open the shop"
shop_level=110x40+316+218  # the shop's level label
e2e_click "${shop_confirm[@]}"
sleep 0.5
e2e_shot shop_bought.png
[ "$(differs shop.png shop_bought.png $shop_level)" -gt 30 ] || fail "the shop's level label did not change after the purchase"
e2e_click "${panel_close[@]}"
sleep 0.5
e2e_shot shop_closed.png
awk -v a="$(e2e_mean at_bench.png)" -v b="$(e2e_mean shop_closed.png)" 'BEGIN { exit !(b > a * 0.9) }' \
  || fail "Close did not close the shop"
[ "$(e2e_save_value lvMaxHealth)" = 2 ] || fail "the save does not hold the raised level"
[ "$(e2e_save_value savedOrvel)" = 300 ] || fail "the save does not hold the lowered currency"
e2e_close

e2e_start first
sleep 1.5
walk 60 56 0.55
press_f
e2e_shot shop_restarted.png
[ "$(differs shop_bought.png shop_restarted.png $shop_level)" -lt 30 ] || fail "after a restart the shop does not show the bought level"
e2e_close
echo "bench: bought Max HP level 2 for 200, kept after a restart"

# ---- 2. buying and choosing Dorran
e2e_first_save dorran
e2e_set_save savedOrvel=800
e2e_edit_json "$save" "data['characterUnlockList'][2]['characterState']['accessible'] = True"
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
[ "$(e2e_save_value savedOrvel)" = 0 ] || fail "buying Dorran did not spend his price"
[ "$(e2e_save_value characterUnlockList.2.characterState.owned)" = true ] || fail "Dorran is not owned after buying"
[ "$(e2e_save_value selectedCharacterIndex)" = 0 ] || fail "buying chose the character"
e2e_click "${character_confirm[@]}"
sleep 0.5
[ "$(e2e_save_value selectedCharacterIndex)" = 2 ] || fail "the second confirm did not choose Dorran"
e2e_click "${panel_close[@]}"
sleep 0.5
e2e_shot dorran.png
# The character stands where it was: compare a box around its feet before and after.
read -r px py < <(grep -F "Player spawned (" "$log" | tail -n 1 | sed -E 's/.*\(([-0-9.]+), ([-0-9.]+)\).*/\1 \2/' \
  | awk '{ printf "%d %d\n", 640 + $1 * 64 - 48, 360 - $2 * 64 - 110 }')
[ "$(differs isvel.png dorran.png "96x120+$px+$py")" -gt 400 ] || fail "the lobby character did not change to Dorran"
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
awk -v b="$(e2e_mean loading.png)" 'BEGIN { exit !(b < 0.2) }' || fail "the loading screen did not show"
e2e_logged 'Scene "Stage01" loaded' && fail "the stage took over before the loading screen's hold"
e2e_wait_log 'Scene "Stage01" loaded' 1 6 "the stage did not load through the gate"
sleep 2
e2e_shot stage_through_gate.png
e2e_close

e2e_start direct -- --scene 1
sleep 2
e2e_shot stage_direct.png
e2e_close
awk -v a="$(e2e_mean stage_direct.png)" -v b="$(e2e_mean stage_through_gate.png)" \
  'BEGIN { exit !(b < a * 1.15 && b > a * 0.85) }' || fail "the stage entered through the gate is not as bright as entered directly"
echo "PASS: the bench's shop buys and keeps an upgrade, Dorran is bought then chosen, and the gate leads to the stage"
