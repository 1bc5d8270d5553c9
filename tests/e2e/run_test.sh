#!/usr/bin/env bash
# End-to-end: a run in the real window. The stage opens with its heads-up display; the pause button and
# the Escape key stop the run; the pause panel's return button goes back to the lobby behind the loading
# screen, which stays up for its three seconds of wall-clock time.
#   run_test.sh PROGRAM WORK_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1" "$2"

e2e_start run LANG=en_US.UTF-8 LC_ALL= LC_MESSAGES= -- --scene 1
sleep 2
e2e_logged 'Scene "Stage01" loaded' || fail "the stage did not load"
e2e_shot stage.png

# The pause button (top right of the display): the panel dims the stage.
e2e_click "${pause_button[@]}"
sleep 0.5
e2e_shot paused.png
awk -v a="$(e2e_mean stage.png)" -v b="$(e2e_mean paused.png)" 'BEGIN { exit !(b < a * 0.8) }' \
  || fail "the pause panel did not appear"

# Continue closes it; Escape opens it again.
e2e_click 640 347
sleep 0.6
e2e_shot resumed.png
awk -v a="$(e2e_mean stage.png)" -v b="$(e2e_mean resumed.png)" 'BEGIN { exit !(b > a * 0.9) }' \
  || fail "Continue did not close the pause panel"
xdotool key --window "$window" Escape
sleep 0.5
e2e_shot paused_again.png
awk -v a="$(e2e_mean stage.png)" -v b="$(e2e_mean paused_again.png)" 'BEGIN { exit !(b < a * 0.8) }' \
  || fail "Escape did not open the pause panel"

# Back to the lobby: the loading screen holds for about three seconds, then the lobby takes over.
e2e_click 640 433
sleep 1.5
e2e_shot loading.png
lobby_loads() { e2e_count 'Scene "00_Start" loaded'; }
[ "$(lobby_loads)" -eq 1 ] || fail "the lobby took over before the loading screen's hold"
sleep 3
[ "$(lobby_loads)" -eq 2 ] || fail "the lobby did not load after the loading screen"
sleep 0.5
e2e_shot lobby.png
e2e_close
echo "PASS: the stage pauses by button and Escape, and returns to the lobby behind the loading screen"
