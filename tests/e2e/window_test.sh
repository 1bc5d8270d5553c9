#!/usr/bin/env bash
# End-to-end: the real program in a real X window (Xvfb, no window manager, no sound card).
#   window_test.sh PROGRAM WORK_DIR
# Without a display the program must say so and fail. With one it opens its window, draws a frame that
# is not blank, sees a real press, drag and release, and exits with code 0 when the window is closed as
# a window manager would close it. Screenshots and the program's logs stay in WORK_DIR.
source "$(dirname "$0")/lib.sh"
e2e_init "$1" "$2"

# Without a display the program must say so and fail, not crash or run invisibly.
mkdir -p "$work/no-display-data"
set +e
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER AURAFALL_DATA_DIR="$work/no-display-data" SDL_AUDIODRIVER=dummy \
  timeout 20 "$program" --frames 5 >"$work/no_display.log" 2>&1
code=$?
set -e
[ "$code" -ne 0 ] && [ "$code" -ne 124 ] && [ "$code" -lt 128 ] || fail "without a display the program exited with $code"
grep -qi "display" "$work/no_display.log" || fail "without a display the program gave no clear message"

e2e_start window AURAFALL_LOG_INPUT=1
sleep 1.5  # a few dozen frames: the first scene is built and drawn
e2e_shot window.png

# A real mouse drag across the middle of the window.
e2e_drag 400 360 600 310 5
e2e_release
sleep 0.5
import -window root "$work/after_drag.png" || true
e2e_logged "Pointer -1 down" || fail "the program did not see the mouse press"
e2e_logged "Pointer -1 move" || fail "the program did not see the drag"
e2e_logged "Pointer -1 up" || fail "the program did not see the release"

e2e_close
echo "PASS: window shown, drag seen, closed cleanly"
