#!/usr/bin/env bash
# Shared steps of the end-to-end checks: a private Xvfb display, the real program in it, screenshots,
# real mouse events and a clean close. Source it, then call e2e_init PROGRAM WORK_DIR.
set -euo pipefail

e2e_here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
xvfb_pid=""
app_pid=""
log=""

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
  local n display=""
  for n in $(seq 90 140); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
  done
  [ -n "$display" ] || fail "no free X display number"
  Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  export DISPLAY="$display"
  for _ in $(seq 1 50); do
    xdotool getmouselocation >/dev/null 2>&1 && break
    sleep 0.1
  done
  xdotool getmouselocation >/dev/null 2>&1 || fail "Xvfb did not start on $display"
  cc -O1 -o "$work/close_window" "$e2e_here/close_window.c" -lX11 || fail "could not build the close helper"
}

# e2e_start NAME [ENV=VALUE...] [-- PROGRAM ARGS...]: runs the program with a data folder $work/NAME-data
# (kept if it exists) and its log in $work/NAME.log, and waits for its window ($window, origin $wx $wy).
e2e_start() {
  local name="$1"; shift
  local envs=() args=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do envs+=("$1"); shift; done
  [ "${1:-}" = "--" ] && shift
  args=("$@")
  data="$work/$name-data"
  mkdir -p "$data"
  log="$work/$name.log"
  env -u SDL_VIDEODRIVER AURAFALL_DATA_DIR="$data" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" "${envs[@]}" \
    "$program" "${args[@]}" >"$log" 2>&1 &
  app_pid=$!
  local windows
  windows="$(timeout 20 xdotool search --sync --onlyvisible --name '^Aurafall$' 2>/dev/null || true)"
  [ -n "$windows" ] || fail "no window titled Aurafall appeared within 20 s"
  window="$(echo "$windows" | head -n 1)"
  read -r wx wy < <(xdotool getwindowgeometry --shell "$window" | awk -F= '/^X=/{x=$2} /^Y=/{y=$2} END{print x, y}')
}

# e2e_shot FILE: a screenshot of the screen; fails when it looks blank.
e2e_shot() {
  import -window root "$work/$1" || fail "screenshot failed"
  local deviation
  deviation="$(convert "$work/$1" -format '%[fx:standard_deviation]' info:)"
  awk -v d="$deviation" 'BEGIN { exit !(d > 0.03) }' || fail "$1 looks blank (deviation $deviation)"
}

# e2e_drag X0 Y0 X1 Y1 [STEPS]: a real press, drag and release in window pixels.
e2e_drag() {
  local x0=$1 y0=$2 x1=$3 y1=$4 steps=${5:-8} i
  xdotool mousemove $((wx + x0)) $((wy + y0))
  sleep 0.1
  xdotool mousedown 1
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
  for _ in $(seq 1 50); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$app_pid" 2>/dev/null; then fail "the program did not exit within 5 s of the window closing"; fi
  local code
  set +e
  wait "$app_pid"
  code=$?
  set -e
  app_pid=""
  [ "$code" -eq 0 ] || fail "the program exited with code $code"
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
