#!/usr/bin/env bash
# End-to-end: the window's renderer where there is no GPU. Xvfb has none (its OpenGL, if any, is Mesa's
# rasteriser on the CPU), so the program must say that it draws through the engine's software path and
# why. That path writes straight into the window's own pixels, which the window system makes anew when
# the window changes size: after an outside resize, smaller and then larger, the whole window still
# shows the lobby (no stale corner, no crash), and the program closes cleanly with no error logged.
#   renderer_test.sh PROGRAM WORK_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1" "$2"

e2e_start renderer
e2e_wait_log "Scene \"00_Start\" loaded" 1 20
grep -F "Renderer: " "$log" | head -n 1 | sed 's/^.*\] //'
e2e_logged "Renderer: the engine's software path" || fail "under Xvfb the program did not take the software path"
grep -F "Renderer: " "$log" | grep -Eq "llvmpipe|softpipe|swrast|Software Rasterizer|no accelerated renderer" \
  || fail "the log does not say why the software path was taken"
sleep 1
e2e_shot renderer_start.png

# The lobby's floor is a patterned grey: a strip along the window's right and bottom edges shows it
# (a part the frame did not reach would be flat black or garbage from the old size).
edges_show_lobby() {  # edges_show_lobby FILE W H
  local w=$2 h=$3 strip
  for strip in "40x$((h / 3))+$((wx + w - 40))+$((wy + h / 3))" "$((w / 3))x30+$((wx + w / 3))+$((wy + h - 30))"; do
    local sd
    sd="$(convert "$work/$1" -crop "$strip" +repage -colorspace Gray -format '%[fx:standard_deviation]' info:)"
    awk -v d="$sd" 'BEGIN { exit !(d > 0.02) }' || fail "$1: the strip $strip of the window is flat (deviation $sd)"
  done
}
edges_show_lobby renderer_start.png "$ww" "$wh"

for size in "960 540" "1280 720"; do
  set -- $size
  xdotool windowsize "$window" "$1" "$2"
  sleep 1
  e2e_geometry
  [ "$ww" -eq "$1" ] && [ "$wh" -eq "$2" ] || fail "the window is ${ww}x${wh}, not $1x$2, after the resize"
  e2e_shot "renderer_$1.png"
  edges_show_lobby "renderer_$1.png" "$ww" "$wh"
done

e2e_close
e2e_expect_no_error
echo "PASS: software path taken and logged with its reason, the whole window drawn after resizes, clean close"
