#!/usr/bin/env bash
# End-to-end: the run simulation agrees with the real program. Isvel (a sword) and Kasrin (a bow) each
# play to 3:00 from a new save with automatic attack switched on by a real click and the first card taken
# at every choice, moved open loop by real drags of the movement stick: the passive circle (the stick
# turning once in 24 s of game time) and the slow square (a quarter turn every second), the two scripts
# of bench/scripted_run.hpp that need no eyes. The four runs play side by side, each on its own display.
# The simulation's spread for the same play comes from the bench itself (BM_OpenLoopTo180, seeds 1 to 10),
# so the check follows the numbers when they are tuned again. Each real run must have lived as long as
# the simulation's runs did, within SURVIVAL_MARGIN seconds, and stand at a level within LEVEL_MARGIN of
# theirs at 3:00 (or at its death). The seeds are 1 to 10: one real run is a single draw of the crowd,
# the cards and the drops, and five seeds missed luck that ten meet (Kasrin's circle stands at level 5 at
# 3:00 in three seeds of ten, as a real run did when an elite's magnet pulled in the field's gems).
#
# Why the margins: the real stick follows the game clock as the log tells it (once a second), so its
# turns come up to a frame or two late, and the program's frames are not the simulation's fixed 0.02 s
# steps. A gem that the simulation picks up on the last frame before a threshold may come a frame after
# it here, so a level either side is the same play; a death a few seconds either side likewise.
#
# The clock is read from the run log channel (AURAFALL_LOG_RUN=1: "Run clock N s: Lv.L, HP h/m" each
# whole second, "Run over: died at T s, Lv.L"), the choices from the level-up channel.
#   open_loop_test.sh PROGRAM WORK_DIR BENCH [RUNS]  (RUNS per character and script, 1 by default)
#   open_loop_test.sh --play WHO SCRIPT SEED PROGRAM WORK_DIR  (one real run; used by the above)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

SURVIVAL_MARGIN=10
LEVEL_MARGIN=1
roster=(Isvel Kasrin)
scripts=(passive square)
script_numbers=(1 3)  # scripted::Style of each script

# --- One real run: WHO SCRIPT SEED PROGRAM WORK_DIR. Writes "survived LEVEL HP" or "died SECONDS LEVEL"
# to WORK_DIR/result.
if [ "${1:-}" = "--play" ]; then
  who="$2" script="$3" e2e_seed="$4"
  source "$here/lib.sh"
  e2e_init "$5" "$6"
  e2e_start_as "$who" run AURAFALL_LOG_RUN=1 AURAFALL_LOG_LEVELUP=1 -- --scene 1
  e2e_wait_log 'Scene "Stage01" loaded' 1 20
  e2e_wait_log "Run clock 0 s" 1 20 "the run's clock was not logged (AURAFALL_LOG_RUN)"
  e2e_click "${auto_switch[@]}"

  clock=0 clock_at="$EPOCHREALTIME" deals=0
  # The latest whole second the log holds, and when this script first saw it.
  read_clock() {
    local line
    line="$(tail -n 400 "$log" | grep -F "Run clock" | tail -n 1)"
    local s="${line#*Run clock }"
    s="${s%% s:*}"
    if [ -n "$s" ] && [ "$s" != "$line" ] && [ "$s" -gt "$clock" ]; then clock=$s clock_at="$EPOCHREALTIME"; fi
  }
  # Where the stick is held at game time T: the circle turns counter-clockwise on the screen as in the
  # world (whose y points up), the square goes right, up, left, down.
  stick_at() {
    awk -v t="$1" -v s="$script" -v x="${move_stick[0]}" -v y="${move_stick[1]}" -v wx="$wx" -v wy="$wy" 'BEGIN {
      if (s == "passive") { a = t * 6.2831853 / 24; dx = 80 * cos(a); dy = -80 * sin(a) }
      else { side = int(t) % 4; dx = (side == 0) ? 80 : (side == 2) ? -80 : 0; dy = (side == 1) ? -80 : (side == 3) ? 80 : 0 }
      printf "%d %d\n", wx + x + dx, wy + y + dy }'
  }
  # A choice panel: the stick let go, the first card and confirm clicked, the stick taken again.
  answer_panel() {
    e2e_release
    sleep 0.8  # the cards flip in
    local picks
    picks="$(e2e_count "Picked ")"
    e2e_click "${card_x[0]}" "$card_y"
    sleep 0.2
    e2e_click "${confirm_button[@]}"
    e2e_wait_log "Picked " $((picks + 1)) 5 "the first card and confirm did not pick at $clock s"
    e2e_press "${move_stick[@]}"
  }
  e2e_press "${move_stick[@]}"
  while [ "$clock" -lt 180 ] && ! e2e_logged "Run over"; do
    read_clock
    now="$EPOCHREALTIME"
    t="$(awk -v c="$clock" -v a="$clock_at" -v n="$now" 'BEGIN { d = n - a; if (d > 1) d = 1; printf "%.2f", c + d }')"
    read -r px py < <(stick_at "$t")
    xdotool mousemove "$px" "$py"
    dealt="$(grep -F " deals " "$log" | grep -vcF "deals 0 cards" || true)"
    if [ "$dealt" -gt "$deals" ]; then
      deals=$dealt
      answer_panel
    fi
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended during the run"
    sleep 0.05
  done
  e2e_release
  if e2e_logged "Run over"; then
    line="$(grep -F "Run over" "$log" | tail -n 1)"
    echo "died $(echo "$line" | sed -E 's/.*died at ([0-9.]+) s, Lv\.([0-9]+).*/\1 \2/')" >"$work/result"
  else
    line="$(grep -F "Run clock 180 s" "$log" | tail -n 1)"
    echo "survived $(echo "$line" | sed -E 's/.*Lv\.([0-9]+), HP ([0-9-]+)\/([0-9]+).*/\1 \2\/\3/')" >"$work/result"
  fi
  e2e_shot end.png
  e2e_expect_no_error
  e2e_close
  exit 0
fi

# --- The check.
program="$1" work="$2" bench="$3" runs="${4:-1}"
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -x "$bench" ] || fail "no bench binary at $bench"
rm -rf "$work"
mkdir -p "$work"
work="$(realpath "$work")"

# The simulation's spread: per character and script the least and most seconds lived (180: alive at
# 3:00) and levels at 3:00 over seeds 1 to 10.
(cd "$(dirname "$bench")/.." && "$bench" --benchmark_filter='BM_OpenLoopTo180/' --benchmark_out="$work/sim.json" \
  --benchmark_out_format=json >"$work/sim.log" 2>&1) || fail "the simulation did not run: $(tail -n 5 "$work/sim.log")"
spread() {  # spread WHO SCRIPT_NUMBER: "min_seconds max_seconds min_level max_level min_hp% max_hp%"
  python3 - "$work/sim.json" "$1" "$2" <<'PY'
import json, sys
runs = [b for b in json.load(open(sys.argv[1]))["benchmarks"]
        if b["name"].startswith("BM_OpenLoopTo180/who:%s/" % sys.argv[2]) and b["name"].split("/")[3] == "script:" + sys.argv[3]]
if len(runs) != 10 or any(b.get("error_occurred") for b in runs):
    sys.exit("expected ten good runs, found %d" % len(runs))
lived = [min(180.0, b["survivedSeconds"]) for b in runs]
level = [b["levelAt180"] for b in runs]
hp = [100 * b["hpAt180"] for b in runs]
print("%.1f %.1f %d %d %.0f %.0f" % (min(lived), max(lived), min(level), max(level), min(hp), max(hp)))
PY
}

# The real runs, side by side; the seeds are among the simulation's.
pids=() names=()
for who in 0 1; do
  for k in 0 1; do
    for r in $(seq 1 "$runs"); do
      name="${roster[$who]}-${scripts[$k]}-$r"
      bash "$0" --play "$who" "${scripts[$k]}" "$r" "$program" "$work/$name" >"$work/$name.out" 2>&1 &
      pids+=($!) names+=("$name")
      sleep 1
    done
  done
done
bad=0
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then
    echo "--- ${names[$i]} failed:" >&2
    tail -n 45 "$work/${names[$i]}.out" >&2
    bad=1
  fi
done
[ "$bad" -eq 0 ] || fail "a real run did not play through"

# Each real run against the simulation's spread.
report=""
for who in 0 1; do
  for k in 0 1; do
    read -r smin smax lmin lmax hmin hmax < <(spread "$who" "${script_numbers[$k]}") || fail "no simulation figures for ${roster[$who]}"
    for r in $(seq 1 "$runs"); do
      name="${roster[$who]}-${scripts[$k]}-$r"
      read -r outcome a b <"$work/$name/result"
      if [ "$outcome" = "died" ]; then lived="$a" level="$b"; else lived=180 level="$a"; fi
      hp=""
      if [ "$outcome" = survived ]; then hp=" (HP $b)"; fi
      line="$name: real lived ${lived} s, Lv.${level} at 3:00${hp}; simulation ${smin} to ${smax} s, Lv.${lmin} to ${lmax}, HP ${hmin} to ${hmax}%"
      report+="$line"$'\n'
      awk -v l="$lived" -v lo="$smin" -v hi="$smax" -v m="$SURVIVAL_MARGIN" 'BEGIN { exit !(l >= lo - m && l <= hi + m) }' \
        || { echo "$report" >&2; fail "$name lived $lived s, outside the simulation's $smin to $smax s (margin $SURVIVAL_MARGIN s)"; }
      [ "$level" -ge $((lmin - LEVEL_MARGIN)) ] && [ "$level" -le $((lmax + LEVEL_MARGIN)) ] \
        || { echo "$report" >&2; fail "$name stood at Lv.$level at 3:00, outside the simulation's $lmin to $lmax (margin $LEVEL_MARGIN)"; }
    done
  done
done
printf '%s' "$report"
echo "PASS: every real open-loop run lived and levelled within the simulation's spread"
