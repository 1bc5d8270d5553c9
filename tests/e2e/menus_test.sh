#!/usr/bin/env bash
# End-to-end: the game's menus in the real window, driven by real X input only. The title shows over the
# lobby in the desktop's language; hovering a title button grows and brackets it; the settings panel's
# main volume slider is saved when the panel closes and stands where it was after a restart; the display
# modes resize the window and are saved, and a restart opens in the saved one; the language dropdown
# switches the texts to Chinese and back; Quit exits with code 0 and leaves the save as it was. On the
# stage, Escape opens the pause panel whose tabs switch pages, and clicks on the loading screen cycle its
# hints. Screenshots of every screen are kept in both languages.
#   menus_test.sh PROGRAM WORK_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1" "$2"

# Canvas units (1920 x 1080, top-left origin) to window pixels: the canvas fits the window.
px() { awk -v v="$1" -v w="$ww" -v h="$wh" 'BEGIN { s = w / 1920; if (h / 1080 < s) s = h / 1080; printf "%d", v * s + 0.5 }'; }
tap() { e2e_click "$(px "$1")" "$(px "$2")"; sleep "${3:-0.4}"; }
hover() { xdotool mousemove $((wx + $(px "$1"))) $((wy + $(px "$2"))); sleep "${3:-0.5}"; }
# Pixels that differ between the same region of two screenshots (region in window pixels).
region_diff() { e2e_differ "$1" "$2" 8% "$3x$4+$((wx + $5))+$((wy + $6))"; }
brightness_at() {  # mean brightness of a 6 x 6 patch at window pixel (x, y) of a screenshot
  e2e_mean "$1" "6x6+$((wx + $2 - 3))+$((wy + $3 - 3))"
}
expect_size() {
  e2e_geometry
  [ "$ww" -eq "$1" ] && [ "$wh" -eq "$2" ] || fail "the window is ${ww}x${wh}, expected $1x$2"
}

# The title layout (canvas units): the row of buttons along the bottom, the settings panel's rows.
row_y=1030
settings_x=960; credits_x=1216; quit_x=1728
slider_left=900; slider_width=480
main_row=346; display_row=622; language_row=714; control_x=1140
close_y=850

# ---- First start in English: the title over the lobby.
e2e_start menus LANG=en_US.UTF-8 LC_ALL= LC_MESSAGES=
e2e_wait_file "$save" 10
sleep 1.5
e2e_geometry
e2e_shot title_en.png

# Hover: the button grows past its own edges and its label is bracketed; moving away restores it.
hover $credits_x $row_y 0.6
e2e_shot hover.png
grown=$(region_diff title_en.png hover.png "$(px 400)" "$(px 120)" "$(px 1016)" "$(px 960)")
[ "$grown" -gt 800 ] || fail "hovering Credits changed only $grown pixels around it"
hover 960 600 0.6
e2e_shot unhovered.png
left=$(region_diff title_en.png unhovered.png "$(px 400)" "$(px 120)" "$(px 1016)" "$(px 960)")
[ "$left" -lt 200 ] || fail "Credits did not return to its plain look after the pointer left ($left pixels differ)"

# ---- Settings: the main volume to a quarter, saved when the panel closes.
tap $settings_x $row_y 0.6
e2e_shot settings_en.png
tap $((slider_left + slider_width / 4)) $main_row
tap 960 $close_y 0.5
mv=$(e2e_save_value mainVolume)
awk -v v="$mv" 'BEGIN { exit !(v > 0.2 && v < 0.3) }' || fail "the save holds mainVolume $mv after closing the settings"

# Display modes: 1280 x 720, then 1024 x 576 (the dropdown's list opens upwards, eight rows of 56).
tap $settings_x $row_y 0.6
tap $control_x $display_row
tap $control_x $((169 + 56 * 6)) 0.8
expect_size 1280 720
[ "$(e2e_save_value displayModeIndex)" = "6" ] || fail "the save holds display mode $(e2e_save_value displayModeIndex), not 6"
tap $control_x $display_row
tap $control_x $((169 + 56 * 7)) 0.8
expect_size 1024 576
[ "$(e2e_save_value displayModeIndex)" = "7" ] || fail "the save holds display mode $(e2e_save_value displayModeIndex), not 7"
e2e_shot settings_small_en.png

# The language: Chinese (the list opens downwards, two rows of 56), then English again.
tap $control_x $language_row
tap $control_x $((language_row + 33 + 56 + 28)) 1.0
[ "$(e2e_save_value currentLanguage)" = '"简体中文"' ] || fail "the save holds the language $(e2e_save_value currentLanguage)"
e2e_shot settings_zh.png
changed=$(region_diff settings_small_en.png settings_zh.png "$(px 560)" "$(px 500)" "$(px 440)" "$(px 300)")
[ "$changed" -gt 500 ] || fail "the settings' captions did not change with the language"
tap 960 $close_y 0.6
e2e_shot title_zh.png
tap $settings_x $row_y 0.6
tap $control_x $language_row
tap $control_x $((language_row + 33 + 28)) 1.0
[ "$(e2e_save_value currentLanguage)" = '"English"' ] || fail "the language did not go back to English"
e2e_shot settings_back_en.png
tap 960 $close_y 0.6

# ---- Quit: exit code 0, the save untouched.
before=$(md5sum <"$save")
tap $quit_x $row_y 0
e2e_wait_exit "the click on Quit"
e2e_logged "Quit requested" || fail "the log does not show the quit"
[ "$(md5sum <"$save")" = "$before" ] || fail "Quit changed the save"

# ---- Restart: the window opens in the saved size before any click; the slider stands at a quarter.
e2e_start menus LANG=en_US.UTF-8 LC_ALL= LC_MESSAGES=
sleep 2
expect_size 1024 576
tap $settings_x $row_y 1.0
expect_size 1024 576
e2e_shot settings_restarted.png
y=$(px $main_row)
filled=$(brightness_at settings_restarted.png "$(px $((slider_left + slider_width / 8)))" "$y")
empty=$(brightness_at settings_restarted.png "$(px $((slider_left + slider_width * 5 / 8)))" "$y")
awk -v f="$filled" -v e="$empty" 'BEGIN { exit !(f > e + 0.25) }' \
  || fail "the main volume slider is not at a quarter after the restart (filled $filled, empty $empty)"
e2e_close

# ---- A first start on a Chinese desktop: the title speaks Chinese; the credits and contact panels.
e2e_start menus_zh LANG=zh_CN.UTF-8 LC_ALL= LC_MESSAGES=
e2e_wait_file "$save" 10
sleep 1.5
e2e_geometry
e2e_shot title_zh_fresh.png
[ "$(e2e_save_value currentLanguage)" = '"简体中文"' ] || fail "a Chinese desktop's first start saved $(e2e_save_value currentLanguage)"
changed=$(region_diff title_en.png title_zh_fresh.png "$(px 1800)" "$(px 80)" "$(px 60)" "$(px 990)")
[ "$changed" -gt 1500 ] || fail "the title's buttons do not read differently in Chinese ($changed pixels)"
tap $credits_x $row_y 0.6
e2e_shot credits_zh.png
tap 960 $((540 + 320 - 70)) 0.5
tap 1472 $row_y 0.6
e2e_shot contact_zh.png
e2e_close

# ---- The stage, in each language: the pause panel's tabs and the loading screen's hints.
stage_round() {  # NAME LANG SUFFIX
  e2e_start "$1" LANG="$2" LC_ALL= LC_MESSAGES= -- --scene 1
  sleep 2.5
  e2e_logged 'Scene "Stage01" loaded' || fail "the stage did not load"
  e2e_geometry
  xdotool key --window "$window" Escape
  sleep 0.6
  e2e_shot "pause_run_$3.png"
  tap 960 196 0.6
  e2e_shot "pause_skills_$3.png"
  tap 1284 196 0.6
  e2e_shot "pause_settings_$3.png"
  local a b
  a=$(region_diff "pause_run_$3.png" "pause_skills_$3.png" "$(px 1000)" "$(px 600)" "$(px 460)" "$(px 300)")
  b=$(region_diff "pause_skills_$3.png" "pause_settings_$3.png" "$(px 1000)" "$(px 600)" "$(px 460)" "$(px 300)")
  [ "$a" -gt 2000 ] && [ "$b" -gt 2000 ] || fail "the pause tabs did not switch pages ($a, $b pixels changed)"
  tap 636 196 0.5
  tap 960 650 1.2   # return to the lobby: the loading screen
  e2e_shot "loading_$3.png"
  tap 960 900 0.4
  e2e_shot "loading_next_$3.png"
  a=$(region_diff "loading_$3.png" "loading_next_$3.png" "$(px 1240)" "$(px 360)" "$(px 340)" "$(px 300)")
  [ "$a" -gt 500 ] || fail "a click on the loading screen did not show the next hint ($a pixels changed)"
  sleep 4
  e2e_close
}
stage_round stage_en en_US.UTF-8 en
stage_round stage_zh zh_CN.UTF-8 zh

echo "PASS: title and hover, settings saved and restored, display modes, language, Quit, pause tabs and loading hints"
