#!/usr/bin/env bash
# End-to-end: what the real program writes and shows on first start, in both languages, and how it
# copes with a damaged save.
#   save_test.sh PROGRAM WORK_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1" "$2"

expected_members="maxHealth baseAttack damageResistanceRate critRate critDamage baseMoveSpeedMultiplier
magnetAreaRadius maxDashCount lvMaxHealth lvBaseAttack lvDamageResistanceRate lvCritRate lvCritDamage
lvMovementSpeed lvMagnetAreaRadius lvMaxDashCount maxLvMaxHealth maxLvBaseAttack maxLvDamageResistanceRate
maxLvCritRate maxLvCritDamage maxLvMovementSpeed maxLvMagnetAreaRadius maxLvMaxDashCount savedOrvel
currentLanguage mainVolume musicVolume sfxVolume displayModeIndex selectedCharacterIndex
isCharacterAccessible isCharacterOwned characterUnlockList"

# The top-level members of the pretty-printed save, in file order.
members() { sed -n 's/^  "\([A-Za-z]*\)":.*/\1/p' "$1" | tr '\n' ' ' | sed 's/ $//'; }
check_save() {
  local want got
  want="$(echo $expected_members)"
  got="$(members "$1")"
  [ "$got" = "$want" ] || fail "the save's members are not the expected 34 in order: $got"
}
language() { sed -n 's/^  "currentLanguage": "\(.*\)",$/\1/p' "$1"; }

# First start in English: the save appears within a few seconds, whole and in order.
e2e_start english LANG=en_US.UTF-8 LC_ALL= LC_MESSAGES=
e2e_wait_file "$save" 10
sleep 1.5
check_save "$save"
[ "$(language "$save")" = "English" ] || fail "an English desktop did not save English"
e2e_shot lobby_english.png
e2e_close

# First start on a Simplified Chinese desktop: the choice is saved and the lobby speaks Chinese.
e2e_start chinese LANG=zh_CN.UTF-8 LC_ALL= LC_MESSAGES=
e2e_wait_file "$save" 10
sleep 1.5
[ "$(language "$save")" = "简体中文" ] || fail "a Chinese desktop did not save 简体中文"
e2e_shot lobby_chinese.png
e2e_close
# The lobby's hint plate reads differently in the two languages.
diff_pixels="$(e2e_differ lobby_english.png lobby_chinese.png 0 1000x50+140+10)"
[ "$diff_pixels" -gt 500 ] || fail "the lobby text did not change with the language ($diff_pixels)"

# A damaged save: the error is logged, the bad file is kept aside, the game runs and writes a valid save.
mkdir -p "$work/damaged-data"
printf '{ "savedOrvel": 12, oops' >"$work/damaged-data/PlayerBaseStats.json"
e2e_start damaged LANG=en_US.UTF-8 LC_ALL= LC_MESSAGES=
sleep 2
e2e_logged "error" || fail "the damaged save was not reported"
[ -f "$data/PlayerBaseStats.json.damaged" ] || fail "the damaged save was not kept aside"
grep -q "oops" "$data/PlayerBaseStats.json.damaged" || fail "the kept file is not the damaged one"
check_save "$save"
e2e_shot lobby_after_damage.png
e2e_close
echo "PASS: first-start save in order, language from the desktop, damaged save kept and replaced"
