#!/usr/bin/env bash
# End-to-end: the engine showcase (build index 2) in a real window, driven by real mouse input.
#   showcase_test.sh PROGRAM WORK_DIR
# Clicks the hop button, drags the bloom slider's handle and picks "Night" in the dropdown, and checks
# that the program heard each (AURAFALL_LOG_UI=1) and that the screenshots changed where they should:
# the click count and the bloom value, not the title; the meadow darker at night.
# Screenshots (showcase_start.png, showcase_after.png, showcase_night.png) stay in WORK_DIR.
source "$(dirname "$0")/lib.sh"
e2e_init "$1" "$2"

# Window pixels at 1280 x 720, from the panel's layout in content/showcase_scene.cpp (canvas units x 2/3).
button_x=963; button_y=264
handle_x=1004; slider_y=363; slider_to_x=1195
dropdown_x=1056; dropdown_y=459; night_y=603
clicks_crop=170x50+1058+240
bloom_crop=140x28+1090+307
title_crop=300x36+910+112
meadow_crop=800x600+20+60

# Pixels that differ by more than 5% between the same crop of two screenshots.
crop_diff() { e2e_differ "$1" "$2" 5% "$3"; }

e2e_start showcase AURAFALL_LOG_UI=1 -- --showcase
sleep 2
e2e_shot showcase_start.png

e2e_click "$button_x" "$button_y"
sleep 0.3
e2e_drag "$handle_x" "$slider_y" "$slider_to_x" "$slider_y"
e2e_release
sleep 0.5
e2e_shot showcase_after.png

e2e_logged "Showcase: hop button clicked 1 times" || fail "the program did not see the click on the hop button"
grep -q "Showcase: Bloom 1\.[6-9]" "$log" || fail "dragging the slider to the right did not raise the bloom"

clicks="$(crop_diff showcase_start.png showcase_after.png "$clicks_crop")"
bloom="$(crop_diff showcase_start.png showcase_after.png "$bloom_crop")"
title="$(crop_diff showcase_start.png showcase_after.png "$title_crop")"
echo "changed pixels: click count $clicks, bloom value $bloom, title $title"
[ "$clicks" -gt 50 ] || fail "the click count label did not change on screen ($clicks pixels)"
[ "$bloom" -gt 50 ] || fail "the bloom value label did not change on screen ($bloom pixels)"
[ "$title" -eq 0 ] || fail "the title changed ($title pixels): the panel moved or redraws wrongly"

e2e_click "$dropdown_x" "$dropdown_y"
sleep 0.3
e2e_click "$dropdown_x" "$night_y"
sleep 0.5
e2e_shot showcase_night.png
e2e_logged "Showcase: time of day Night" || fail "picking Night in the dropdown was not seen"
day="$(e2e_mean showcase_after.png "$meadow_crop")"
night="$(e2e_mean showcase_night.png "$meadow_crop")"
echo "meadow brightness: day $day, night $night"
awk -v d="$day" -v n="$night" 'BEGIN { exit !(n < d * 0.85) }' || fail "the meadow did not darken at night ($day -> $night)"

e2e_close
echo "PASS: showcase clicked, dragged and switched to night; closed cleanly"
