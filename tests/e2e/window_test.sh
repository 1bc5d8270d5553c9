#!/usr/bin/env bash
# End-to-end: the real program in a real X window (Xvfb, no window manager, no sound card).
#   window_test.sh PROGRAM WORK_DIR
# Starts Xvfb on a free display, runs the program with a fresh data folder, waits for its window,
# photographs it (must not be blank), drags the mouse across it (the program must see press, drag and
# release), closes the window as a window manager would, and expects a clean exit (code 0).
# Screenshots and the program's log stay in WORK_DIR.
set -euo pipefail

program="$(realpath "$1")"
work="$2"
here="$(cd "$(dirname "$0")" && pwd)"
rm -rf "$work"
mkdir -p "$work/data"
work="$(realpath "$work")"
log="$work/program.log"

fail() {
  echo "FAIL: $*" >&2
  if [ -f "$log" ]; then echo "--- program log (last 40 lines) ---" >&2; tail -n 40 "$log" >&2; fi
  exit 1
}

for tool in Xvfb xdotool import convert cc; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/bootstrap installs it)"
done

# A display nobody uses.
display=""
for n in $(seq 90 140); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || fail "no free X display number"

xvfb_pid=""
app_pid=""
cleanup() {
  if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then kill -KILL "$app_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY="$display"
for _ in $(seq 1 50); do
  xdotool getmouselocation >/dev/null 2>&1 && break
  sleep 0.1
done
xdotool getmouselocation >/dev/null 2>&1 || fail "Xvfb did not start on $display"

cc -O1 -o "$work/close_window" "$here/close_window.c" -lX11 || fail "could not build the close helper"

# Without a display the program must say so and fail, not crash or run invisibly.
set +e
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER AURAFALL_DATA_DIR="$work/data" SDL_AUDIODRIVER=dummy \
  timeout 20 "$program" --frames 5 >"$work/no_display.log" 2>&1
code=$?
set -e
[ "$code" -ne 0 ] && [ "$code" -ne 124 ] && [ "$code" -lt 128 ] || fail "without a display the program exited with $code"
grep -qi "display" "$work/no_display.log" || fail "without a display the program gave no clear message"

env -u SDL_VIDEODRIVER AURAFALL_DATA_DIR="$work/data" AURAFALL_LOG_INPUT=1 AURAFALL_LOG_PLAYER=1 SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" \
  "$program" >"$log" 2>&1 &
app_pid=$!

windows="$(timeout 20 xdotool search --sync --onlyvisible --name '^Aurafall$' 2>/dev/null || true)"
[ -n "$windows" ] || fail "no window titled Aurafall appeared within 20 s"
window="$(echo "$windows" | head -n 1)"
sleep 1.5  # a few dozen frames: the first scene is built and drawn

# What the window shows.
import -window root "$work/window.png" || fail "screenshot failed"
deviation="$(convert "$work/window.png" -format '%[fx:standard_deviation]' info:)"
echo "screenshot deviation: $deviation"
awk -v d="$deviation" 'BEGIN { exit !(d > 0.03) }' || fail "the window looks blank (deviation $deviation)"

# A real mouse drag across the window.
read -r wx wy < <(xdotool getwindowgeometry --shell "$window" | awk -F= '/^X=/{x=$2} /^Y=/{y=$2} END{print x, y}')
xdotool mousemove $((wx + 400)) $((wy + 360))
sleep 0.2
xdotool mousedown 1
for step in 1 2 3 4 5; do
  xdotool mousemove $((wx + 400 + step * 40)) $((wy + 360 - step * 10))
  sleep 0.05
done
xdotool mouseup 1
sleep 0.5
import -window root "$work/after_drag.png" || true
grep -q "Pointer -1 down" "$log" || fail "the program did not see the mouse press"
grep -q "Pointer -1 move" "$log" || fail "the program did not see the drag"
grep -q "Pointer -1 up" "$log" || fail "the program did not see the release"


# ---- The player character: walk by dragging the movement stick, then dash with the dash button.
# The sticks and buttons sit at fixed places of the 1920 x 1080 reference canvas, which a 1280 x 720
# window shows at 2/3 scale: the movement stick's centre at (200, 540) and the dash button at (1080, 347).
import -window root "$work/player_before.png" || fail "screenshot before walking failed"
xdotool mousemove $((wx + 200)) $((wy + 540))
sleep 0.1
xdotool mousedown 1
for step in 1 2 3 4; do
  xdotool mousemove $((wx + 200 + step * 20)) $((wy + 540 - step * 2))
  sleep 0.05
done
sleep 1.0  # about 5 world units of walking to the right
import -window root "$work/player_walking.png" || true
xdotool mouseup 1
sleep 0.3
import -window root "$work/player_walked.png" || fail "screenshot after walking failed"
xdotool mousemove $((wx + 1080)) $((wy + 347))
sleep 0.1
xdotool click 1
sleep 0.12
import -window root "$work/player_dash.png" || fail "screenshot during the dash failed"
sleep 0.8
walked_diff="$(compare -metric AE "$work/player_before.png" "$work/player_walked.png" null: 2>&1 || true)"
echo "pixels changed by walking: $walked_diff"
# ---- end of the player character's steps (the log checks follow the clean exit below)

# Close the window like a window manager would, and expect a clean exit.
"$work/close_window" $windows || fail "could not send the close request"
for _ in $(seq 1 50); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$app_pid" 2>/dev/null; then fail "the program did not exit within 5 s of the window closing"; fi
set +e
wait "$app_pid"
code=$?
set -e
app_pid=""
[ "$code" -eq 0 ] || fail "the program exited with code $code"

# ---- The player character's log: where it spawned, where the dash began and ended, where it was at exit.
player_x() { grep -F "Player $1 (" "$log" | tail -n 1 | sed -E 's/.*\(([-0-9.]+), ([-0-9.]+)\).*/\1/'; }
spawn_x="$(player_x spawned)"
dash_from_x="$(player_x "dash from")"
dash_to_x="$(player_x "dash to")"
exit_x="$(player_x removed)"
echo "player x: spawned $spawn_x, dash from $dash_from_x to $dash_to_x, at exit $exit_x"
[ -n "$spawn_x" ] && [ -n "$exit_x" ] || fail "the program did not log the character's position (AURAFALL_LOG_PLAYER=1)"
awk -v a="$spawn_x" -v b="$dash_from_x" 'BEGIN { exit !(b > a + 2) }' || fail "dragging the movement stick did not walk the character right"
[ -n "$dash_from_x" ] && [ -n "$dash_to_x" ] || fail "a click on the dash button did not dash"
awk -v a="$dash_from_x" -v b="$dash_to_x" 'BEGIN { exit !(b > a + 1.5) }' || fail "the dash did not carry the character forward"
echo "PASS: the stick walks the character and the dash button dashes"
# ---- end of the player character's checks
echo "PASS: window shown, drag seen, closed cleanly"
