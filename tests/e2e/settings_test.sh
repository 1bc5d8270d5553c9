#!/usr/bin/env bash
# End-to-end: the display mode and the language across the two settings pages, with real X input only.
# The pause panel's settings page is kept from one run to the next; a display mode picked in the lobby
# afterwards survives a language switch made on that kept page, in the save and in the window, and the
# kept page shows the lobby's mode when it shows again.
#   settings_test.sh PROGRAM WORK_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1" "$2"

# Canvas units (1920 x 1080, top-left origin) to window pixels: the canvas fits the window.
px() { awk -v v="$1" -v w="$ww" -v h="$wh" 'BEGIN { s = w / 1920; if (h / 1080 < s) s = h / 1080; printf "%d", v * s + 0.5 }'; }
tap() { e2e_click "$(px "$1")" "$(px "$2")"; sleep "${3:-0.4}"; }
size_is() { e2e_geometry; [ "$ww" -eq "$1" ] && [ "$wh" -eq "$2" ]; }
expect_size() { size_is "$1" "$2" || fail "the window is ${ww}x${wh}, expected $1x$2"; }
expect_saved() { [ "$(e2e_save_value "$1")" = "$2" ] || fail "the save holds $1 $(e2e_save_value "$1"), expected $2"; }
pause() { xdotool key --window "$window" Escape; sleep 0.6; }

# The layout (canvas units): the title's row of buttons; the title's settings panel; the pause panel's
# tabs and its settings page (whose rows sit higher in the taller pause box).
row_y=1030; enter_x=192; settings_x=960; close_y=850
control_x=1140; display_row=622
run_tab=636; settings_tab=1284; tab_y=196; home_y=650
pause_display_row=588; pause_language_row=680

e2e_first_save settings LANG=en_US.UTF-8 LC_ALL= LC_MESSAGES=
e2e_set_save displayModeIndex=6

# ---- An earlier run: its pause panel's settings page is shown once, at 1280 x 720 (mode 6).
e2e_start settings LANG=en_US.UTF-8 LC_ALL= LC_MESSAGES= -- --scene 1
e2e_wait_log 'Scene "Stage01" loaded' 1 15
sleep 1
expect_size 1280 720
pause
tap $settings_tab $tab_y 0.6
e2e_shot pause_settings_first.png
tap $run_tab $tab_y 0.5
tap 960 $home_y
e2e_wait_log 'Scene "00_Start" loaded' 2 20 "the pause panel's return did not bring the lobby back"
sleep 1.5

# ---- The lobby: the title's settings pick 1024 x 576 (the list opens upwards, eight rows of 56).
tap $settings_x $row_y 0.6
tap $control_x $display_row
tap $control_x $((169 + 56 * 7)) 0.8
expect_size 1024 576
expect_saved displayModeIndex 7
e2e_shot lobby_settings.png
tap 960 $close_y 0.6

# ---- The next run: the kept pause page shows 1024 x 576, and a switch to Chinese on it keeps the mode.
tap $enter_x $row_y
e2e_wait_log 'Scene "Stage01" loaded' 2 30 "the title's Enter did not start a run"
sleep 1.5
expect_size 1024 576
pause
tap $settings_tab $tab_y 0.6
e2e_shot pause_settings_kept.png
# The kept page's display caption reads as the lobby's did ("1024 × 576 window"), not as it did when it
# first showed: the same text in the same box, at the same scale.
caption() { echo "$(px 400)x$(px 50)+$((wx + $(px 920)))+$((wy + $(px $(($1 - 25)))))"; }
e2e_crop lobby_settings.png "$(caption $display_row)" caption_lobby.png
e2e_crop pause_settings_kept.png "$(caption $pause_display_row)" caption_kept.png
differ=$(e2e_differ caption_lobby.png caption_kept.png 10%)
[ "$differ" -lt 40 ] || fail "the kept pause page's display caption differs from the lobby's ($differ pixels)"
tap $control_x $pause_language_row
tap $control_x $((pause_language_row + 33 + 56 + 28)) 1.2
e2e_shot pause_settings_zh.png
expect_saved currentLanguage '"简体中文"'
expect_saved displayModeIndex 7
e2e_poll 1 size_is 1024 576 || fail "the language switch resized the window to ${ww}x${wh}"
e2e_close

# ---- A restart opens in 1024 x 576 and Chinese, before any click.
e2e_start settings LANG=en_US.UTF-8 LC_ALL= LC_MESSAGES=
e2e_poll 2 size_is 1024 576 || fail "the restarted window is ${ww}x${wh}, not the saved 1024x576"
e2e_close
echo "PASS: a lobby's display mode survives a language switch on the kept pause page, and opens the next start"
