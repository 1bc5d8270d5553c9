#!/usr/bin/env bash
# Shared steps of the end-to-end checks: a private Xvfb display, the real program in it, screenshots,
# real mouse events and a clean close. Source it, then call e2e_init PROGRAM WORK_DIR.
set -euo pipefail

e2e_here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
xvfb_pid=""
app_pid=""
log=""

# Where the controls are in a 1280 x 720 window, which shows the 1920 x 1080 reference canvas at 2/3
# scale: the sticks, the heads-up display's buttons and the level-up panel's.
move_stick=(200 540)
aim_stick=(1080 540)
dash_button=(1080 347)
auto_switch=(1097 47)
pause_button=(1213 48)
reroll_button=(480 637)
confirm_button=(800 637)
card_x=(340 640 940)  # the three cards' centres
card_y=333

fail() {
  echo "FAIL: $*" >&2
  if [ -n "$log" ] && [ -f "$log" ]; then echo "--- program log (last 40 lines) ---" >&2; tail -n 40 "$log" >&2; fi
  exit 1
}

e2e_cleanup() {
  if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then kill -KILL "$app_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
}

# e2e_init PROGRAM WORK_DIR: sets $program and $work, starts Xvfb and builds the close helper.
e2e_init() {
  program="$(realpath "$1")"
  work="$2"
  rm -rf "$work"
  mkdir -p "$work"
  work="$(realpath "$work")"
  for tool in Xvfb xdotool import convert cc; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/bootstrap installs it)"
  done
  trap e2e_cleanup EXIT
  # Checks started side by side (or by other checkouts on this machine) take their displays one at a
  # time: a number is free only once the Xvfb that took the one before has made its lock file.
  local n display="" lock_fd
  exec {lock_fd}>"/tmp/.aurafall-e2e-display.lock"
  flock -w 30 "$lock_fd" || fail "could not take the display lock"
  for n in $(seq 90 140); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
  done
  [ -n "$display" ] || fail "no free X display number"
  Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >"$work/xvfb.log" 2>&1 {lock_fd}>&- &
  xvfb_pid=$!
  export DISPLAY="$display"
  for _ in $(seq 1 50); do
    xdotool getmouselocation >/dev/null 2>&1 && break
    sleep 0.1
  done
  exec {lock_fd}>&-
  xdotool getmouselocation >/dev/null 2>&1 || fail "Xvfb did not start on $display"
  cc -O1 -o "$work/close_window" "$e2e_here/close_window.c" -lX11 || fail "could not build the close helper"
}

# e2e_start NAME [ENV=VALUE...] [-- PROGRAM ARGS...]: runs the program with a data folder $work/NAME-data
# ($data, kept if it exists; the save in it is $save) and its log in $work/NAME.log ($log), and waits for
# its window ($window, origin $wx $wy, size $ww $wh).
e2e_start() {
  local name="$1"; shift
  local envs=() args=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do envs+=("$1"); shift; done
  [ "${1:-}" = "--" ] && shift
  args=("$@")
  data="$work/$name-data"
  mkdir -p "$data"
  log="$work/$name.log"
  # The checks replay one seed (the one they were written against), so a crowd that happens to differ
  # from launch to launch cannot decide a pixel count; e2e_seed="" lets a check draw its own seed.
  local seed=()
  [ -n "${e2e_seed-10548241}" ] && seed=(AURAFALL_SEED="${e2e_seed-10548241}")
  env -u SDL_VIDEODRIVER AURAFALL_DATA_DIR="$data" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" "${seed[@]}" "${envs[@]}" \
    "$program" "${args[@]}" >"$log" 2>&1 &
  app_pid=$!
  local windows
  windows="$(timeout 20 xdotool search --sync --onlyvisible --name '^Aurafall$' 2>/dev/null || true)"
  [ -n "$windows" ] || fail "no window titled Aurafall appeared within 20 s"
  window="$(echo "$windows" | head -n 1)"
  e2e_geometry
  save="$data/PlayerBaseStats.json"
}

# e2e_geometry: reads the window's place ($wx $wy) and size ($ww $wh) again (after a display-mode change).
e2e_geometry() {
  local X Y WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^(X|Y|WIDTH|HEIGHT)=-?[0-9]+$')"
  wx=$X wy=$Y ww=$WIDTH wh=$HEIGHT
}

# e2e_shot FILE: a screenshot of the screen; fails when it looks blank.
e2e_shot() {
  import -window root "$work/$1" || fail "screenshot failed"
  local deviation
  deviation="$(convert "$work/$1" -format '%[fx:standard_deviation]' info:)"
  awk -v d="$deviation" 'BEGIN { exit !(d > 0.03) }' || fail "$1 looks blank (deviation $deviation)"
}

# e2e_press X Y: a real press, held until e2e_release, in window pixels.
e2e_press() {
  xdotool mousemove $((wx + $1)) $((wy + $2))
  sleep 0.1
  xdotool mousedown 1
}

# e2e_drag X0 Y0 X1 Y1 [STEPS]: a real press and drag in window pixels, held until e2e_release.
e2e_drag() {
  local x0=$1 y0=$2 x1=$3 y1=$4 steps=${5:-8} i
  e2e_press "$x0" "$y0"
  for i in $(seq 1 "$steps"); do
    xdotool mousemove $((wx + x0 + (x1 - x0) * i / steps)) $((wy + y0 + (y1 - y0) * i / steps))
    sleep 0.05
  done
}
e2e_release() { xdotool mouseup 1; }

# e2e_click X Y: a real click in window pixels.
e2e_click() {
  xdotool mousemove $((wx + $1)) $((wy + $2))
  sleep 0.1
  xdotool click 1
}

# e2e_close: closes the window as a window manager would and expects exit code 0 within 5 s.
e2e_close() {
  "$work/close_window" "$window" || fail "could not send the close request"
  e2e_wait_exit "the window closing"
}

# e2e_wait_exit CAUSE: expects the program to end with exit code 0 within 5 s of CAUSE ("the click on Quit").
e2e_wait_exit() {
  for _ in $(seq 1 50); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$app_pid" 2>/dev/null; then fail "the program did not exit within 5 s of $1"; fi
  local code
  set +e
  wait "$app_pid"
  code=$?
  set -e
  app_pid=""
  [ "$code" -eq 0 ] || fail "the program exited with code $code after $1"
}

# e2e_wait_file FILE SECONDS: waits for a file to appear.
e2e_wait_file() {
  local i
  for i in $(seq 1 $(($2 * 10))); do
    [ -s "$1" ] && return 0
    sleep 0.1
  done
  fail "$1 did not appear within $2 s"
}

# e2e_poll SECONDS COMMAND [ARGS...]: runs the command every 0.1 s until it succeeds; fails (returns 1)
# when it has not within about SECONDS.
e2e_poll() {
  local tries i
  tries="$(awk -v s="$1" 'BEGIN { printf "%d", s * 10 + 0.5 }')"
  shift
  for i in $(seq 1 "$tries"); do
    "$@" && return 0
    sleep 0.1
  done
  "$@"
}

# --- The program's log ($log)

# e2e_count TEXT: how many lines of the log hold TEXT.
e2e_count() { grep -c -F -- "$1" "$log" || true; }

# e2e_logged TEXT [COUNT]: whether the log holds TEXT on at least COUNT (1) lines.
e2e_logged() { [ "$(e2e_count "$1")" -ge "${2:-1}" ]; }

# e2e_wait_log TEXT COUNT SECONDS [WHAT]: waits until TEXT is logged COUNT times; fails saying WHAT did
# not happen, or how often TEXT was logged.
e2e_wait_log() {
  e2e_poll "$3" e2e_logged "$1" "$2" && return 0
  [ -n "${4:-}" ] && fail "$4"
  fail "\"$1\" was logged $(e2e_count "$1") times within $3 s, expected $2"
}

# e2e_expect_no_error: fails, showing them, when the log holds an error.
e2e_expect_no_error() {
  if grep -q "\[error\]" "$log"; then grep "\[error\]" "$log" >&2; fail "the log holds an error"; fi
}

# --- Files the program reads

# e2e_copy_assets: a copy of the shipped files in $work/assets ($assets) for a check to change; the
# program reads it with AURAFALL_ASSETS_DIR="$assets".
e2e_copy_assets() {
  assets="$work/assets"
  rm -rf "$assets"
  cp -rL "$(dirname "$program")/assets" "$assets" || fail "could not copy the shipped files"
  [ -L "$assets" ] && fail "the copy of the shipped files is a link"
  return 0
}

# e2e_edit_json FILE [CODE [ARG...]]: runs Python CODE (or the code on standard input) with the file's
# object as `data` and the ARGs as `args`, then writes it back.
e2e_edit_json() {
  local file="$1" code
  if [ $# -ge 2 ]; then code="$2"; shift 2; else code="$(cat)"; shift; fi
  python3 -c '
import json, sys
path, code, args = sys.argv[1], sys.argv[2], sys.argv[3:]
with open(path, encoding="utf-8") as f:
    data = json.load(f)
exec(code)
with open(path, "w", encoding="utf-8") as f:
    json.dump(data, f, indent=2, ensure_ascii=False)
' "$file" "$code" "$@" || fail "could not edit $file"
}

# e2e_first_save NAME [ENV=VALUE...]: a first start, which writes a whole save ($save), and a clean close;
# the next e2e_start NAME plays with that save.
e2e_first_save() {
  e2e_start "$@"
  e2e_wait_file "$save" 10
  sleep 1
  e2e_close
}

# e2e_start_as INDEX NAME [ENV=VALUE...] [-- PROGRAM ARGS...]: as e2e_start, playing the character at
# INDEX of the roster, which a first start's save (e2e_first_save NAME ENV...) is then set to choose.
e2e_start_as() {
  local index="$1" name="$2" envs=()
  shift 2
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do envs+=("$1"); shift; done
  e2e_first_save "$name" "${envs[@]}"
  e2e_set_save selectedCharacterIndex="$index"
  e2e_start "$name" "${envs[@]}" "$@"
}

# e2e_set_save KEY=VALUE...: sets members of the save ($save); a value that reads as JSON (3000, true)
# is taken as such, any other as a text. A member the save does not hold fails the check.
e2e_set_save() {
  e2e_edit_json "$save" '
for pair in args:
    key, text = pair.split("=", 1)
    if key not in data:
        sys.exit("the save has no " + key)
    try:
        data[key] = json.loads(text)
    except ValueError:
        data[key] = text
' "$@"
}

# e2e_save_value PATH: a member of the save as JSON ("English" with its quotes, true, 2); PATH names it
# with dots, list places as numbers: lvMaxHealth, characterUnlockList.2.characterState.owned.
e2e_save_value() {
  python3 -c '
import json, sys
with open(sys.argv[1], encoding="utf-8") as f:
    value = json.load(f)
for step in sys.argv[2].split("."):
    value = value[int(step)] if isinstance(value, list) else value[step]
print(json.dumps(value, ensure_ascii=False))
' "$save" "$1"
}

# --- Screenshots (files in $work)

# e2e_crop FILE GEOMETRY OUT: a part (WxH+X+Y in screen pixels) of a screenshot as a file of its own.
e2e_crop() { convert "$work/$1" -crop "$2" +repage "$work/$3" || fail "could not crop $1"; }

# e2e_mean FILE [GEOMETRY]: the mean brightness (0 to 1) of a screenshot or a part of it.
e2e_mean() {
  if [ -n "${2:-}" ]; then
    convert "$work/$1" -crop "$2" +repage -colorspace Gray -format '%[fx:mean]' info:
  else
    convert "$work/$1" -colorspace Gray -format '%[fx:mean]' info:
  fi
}

# e2e_differ A B [FUZZ] [GEOMETRY]: how many pixels differ by more than FUZZ (0) between two screenshots,
# or between the same part of both.
e2e_differ() {
  local a="$work/$1" b="$work/$2" out
  if [ -n "${4:-}" ]; then
    e2e_crop "$1" "$4" differ_a.png
    e2e_crop "$2" "$4" differ_b.png
    a="$work/differ_a.png" b="$work/differ_b.png"
  fi
  set +e
  out="$(compare -metric AE -fuzz "${3:-0}" "$a" "$b" null: 2>&1)"
  local code=$?
  set -e
  [ "$code" -le 1 ] || fail "could not compare $1 with $2: $out"
  awk -v n="${out%% *}" 'BEGIN { printf "%d\n", n }'  # a large count comes as 1.2e+06
}

# e2e_colour_pixels [-crop GEOMETRY] FILE FUZZ COLOUR...: how many pixels of a screenshot (or of a part
# of it) have one of the colours, within FUZZ (such as 2%).
e2e_colour_pixels() {
  local part=()
  if [ "$1" = "-crop" ]; then part=(-crop "$2" +repage); shift 2; fi
  local file="$work/$1" fuzz="$2" total=0 c n
  shift 2
  for c in "$@"; do
    n="$(convert "$file" "${part[@]}" -fuzz "$fuzz" -fill black +opaque "$c" -fill white -opaque "$c" \
      -format '%[fx:round(mean*w*h)]' info:)"
    total=$((total + n))
  done
  echo "$total"
}
