#!/usr/bin/env bash
# End-to-end: the real program against bad data. A melee reach of 100000 in attacks.json starts the
# lobby with one error; a save whose magnet factor is 1e19 still gives a stage with enemies coming and
# no error, and the save keeps the value; a second instance on a data folder in use exits with an error
# and a non-zero status and leaves the save byte for byte as it was. Screenshots stay in WORK_DIR.
#   bad_data_test.sh PROGRAM WORK_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1" "$2"

# A reach far beyond the stage: one error naming the file and member, the built-in reach, a lobby.
e2e_copy_assets
e2e_edit_json "$assets/attacks.json" 'data["characters"]["Isvel"]["reach"] = 100000'
e2e_start reach AURAFALL_ASSETS_DIR="$assets"
e2e_wait_file "$save" 10
sleep 1.5
e2e_shot lobby_reach.png
errors="$(e2e_count "[error]")"
[ "$errors" -eq 1 ] || { grep -F "[error]" "$log" >&2; fail "the lobby started with $errors errors, expected one"; }
e2e_logged '"Isvel"."reach"' || fail "the error does not name the member"
e2e_logged "attacks.json" || fail "the error does not name the file"
e2e_close

# A magnet factor of 1e19 from the save: the stage fills with enemies and the log holds no error.
enemy_pixels() { e2e_colour_pixels "$1" 2% "#3b8fe0" "#b13e53" "#a6e8ff" "#3b5dc9"; }
e2e_first_save magnet
e2e_set_save magnetAreaRadius=1e19
e2e_start magnet AURAFALL_LOG_ENEMIES=1 -- --scene 1
sleep 1.2
e2e_shot magnet_start.png
sleep 7.5
e2e_shot magnet_coming.png
start_px="$(enemy_pixels magnet_start.png)"
coming_px="$(enemy_pixels magnet_coming.png)"
echo "enemy-coloured pixels with the huge magnet: $start_px at the start, $coming_px after about 9 s"
[ "$coming_px" -gt $((start_px + 150)) ] || fail "no enemies in sight after about 9 s"
e2e_expect_no_error
warnings="$(e2e_count "[warning]")"
[ "$warnings" -le 5 ] || { tail -n 20 "$log" >&2; fail "$warnings warnings on the stage"; }
e2e_close
[ "$(e2e_save_value magnetAreaRadius)" = "1e+19" ] || fail "the save lost its magnet factor: $(e2e_save_value magnetAreaRadius)"

# A second instance on the same folder: it says which folder, exits non-zero before writing anything,
# and the first one's save stays as it was.
e2e_start first
e2e_wait_file "$save" 10
sleep 1.5
cp "$save" "$work/save_before"
first_log="$log"
set +e
timeout 20 env -u SDL_VIDEODRIVER AURAFALL_DATA_DIR="$data" SDL_AUDIODRIVER=dummy "$program" >"$work/second.log" 2>&1
code=$?
set -e
[ "$code" -ne 0 ] || fail "the second instance exited with status 0"
[ "$code" -ne 124 ] || fail "the second instance did not exit within 20 s"
grep -F "[error]" "$work/second.log" | grep -qF "$data" || { cat "$work/second.log" >&2; fail "the second instance's error does not name the folder"; }
cmp -s "$save" "$work/save_before" || fail "the save changed when the second instance started"
ls "$data" | grep -q '\.tmp$' && fail "a temporary file was left in the data folder"
log="$first_log"
e2e_close
echo "PASS: a huge reach starts the lobby with one error, a huge magnet plays, a second instance exits (status $code) and leaves the save"
