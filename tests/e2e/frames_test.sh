#!/usr/bin/env bash
# End-to-end: a run of a fixed number of frames (--frames N) in a real X window logs, as it exits, the
# frames it drew, their mean and 99th-percentile frame time and the process's CPU time.
#   frames_test.sh PROGRAM WORK_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1" "$2"

e2e_start frames -- --frames 240
e2e_wait_log "Frames: 240 drawn" 1 30 "the frame summary at exit"
e2e_wait_exit "the last of its 240 frames"
line="$(grep -F "Frames: 240 drawn" "$log")"
# Two seconds at the target rate: the mean lies near the frame interval, and the process spent CPU time.
mean="$(echo "$line" | sed -n 's/.*mean \([0-9.]*\) ms.*/\1/p')"
p99="$(echo "$line" | sed -n 's/.*99th percentile \([0-9.]*\) ms.*/\1/p')"
cpu="$(echo "$line" | sed -n 's/.*CPU time \([0-9.]*\) s.*/\1/p')"
[ -n "$mean" ] && [ -n "$p99" ] && [ -n "$cpu" ] || fail "the summary does not read as expected: $line"
awk -v m="$mean" -v p="$p99" -v c="$cpu" 'BEGIN { exit !(m > 1 && m < 200 && p >= m && c > 0) }' ||
  fail "implausible frame summary: $line"
echo "PASS: $line"
