#!/usr/bin/env bash
# End-to-end: Isvel's ring of frost summons in the real window. On the stage as Isvel with automatic
# attack switched on by a real click, the first level-up deals its cards; when Frost Orbit is not among
# them, real clicks on the re-roll deal new ones until it is. A real click on its card and on confirm
# learns it; automatic attack is then switched off again, so only the ring hurts the enemies that come
# close. The log shows the summon's hits, and two screenshots moments apart show the pale blue summon on
# its circle round the character, moved on anticlockwise by as much as the ring's speed says.
#
# The game reads a copy of its shipped files in which the enemies are worth 8 experience and plenty of
# Orvel, so the first level-up comes after a few kills with enough currency for several re-rolls; the save
# gives her a strong attack and a wide magnet. Deals, re-rolls and picks are logged with
# AURAFALL_LOG_LEVELUP=1, the skills' hits with AURAFALL_LOG_SKILLS=1.
#   summons_test.sh PROGRAM WORK_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1" "$2"

summon_key="skill_FrostOrbit"

last_deal() { grep -F 'SkillSelectionPanel deals' "$log" | tail -n 1 | sed -E 's/.*\): //'; }
# The card slot (0, 1, 2) of a skill in the last deal, or nothing.
slot_of() { last_deal | tr ',' '\n' | sed -E 's/^ +//' | awk -v k="$1" '$1 == k { print NR - 1; exit }'; }

# The shipped files with rich enemies.
e2e_copy_assets
e2e_edit_json "$assets/enemies.json" <<'PY'
for enemy in data["roster"]:
    enemy["exp"], enemy["orvel"] = 8, 2000
    enemy["moveSpeedMultiplier"] = 1.5  # they reach the ring within seconds
# No pale blue bats: the summon is the only thing of its colour near her.
for wave in ("initialNormalEnemies", "afterNormalEnemies"):
    data["spawner"][wave] = [name for name in data["spawner"][wave] if name != "Frostbat"]
PY

# A first start writes the save; the run then plays Isvel with a strong attack and a wide magnet.
e2e_first_save isvel
e2e_set_save baseAttack=3000 magnetAreaRadius=6 selectedCharacterIndex=0 currentLanguage=English

started=$(date +%s)
e2e_start isvel AURAFALL_ASSETS_DIR="$assets" AURAFALL_LOG_LEVELUP=1 AURAFALL_LOG_SKILLS=1 -- --scene 1
sleep 1.5
e2e_click "${auto_switch[@]}"
e2e_wait_log "SkillSelectionPanel deals" 1 60
sleep 1  # the cards flip in

# Re-roll until the ring is dealt.
for attempt in $(seq 1 8); do
  echo "deal: $(last_deal)"
  slot="$(slot_of "$summon_key")"
  [ -n "$slot" ] && break
  deals="$(e2e_count 'SkillSelectionPanel deals')"
  e2e_click "${reroll_button[@]}"
  e2e_wait_log "SkillSelectionPanel deals" $((deals + 1)) 5
  sleep 0.8
done
[ -n "$slot" ] || fail "$summon_key was not dealt in $attempt deals"
e2e_shot summons_dealt.png

e2e_click "${card_x[$slot]}" "$card_y"
sleep 0.3
e2e_click "${confirm_button[@]}"
e2e_wait_log "Picked $summon_key, now Lv.1" 1 5
picked_at=$(date +%s.%N)

# Gems already on their way, and the ring's own kills, bring the next level-ups. Those panels are answered
# with a skill that stays still while automatic attack is off (the normal attack's strengthening and the
# skills that go with an attack), so the ring keeps its one summon and nothing else pale blue shows.
panel_open() { grep -E 'SkillSelectionPanel deals|Picked ' "$log" | tail -n 1 | grep -q -F 'deals'; }
answer_panels() {
  local i picks choice
  for i in $(seq 1 6); do
    sleep 1.2  # a next panel opens 0.1 s after a pick; gems in flight land within a second
    panel_open || return 0
    sleep 0.8  # the cards flip in
    choice=""
    for skill in MeleeAttackStrengthen skill_FrostCrescent skill_GaleCleave skill_IceLance; do
      [ -n "$choice" ] || choice="$(slot_of "$skill")"
    done
    [ -n "$choice" ] || fail "no still skill among the cards: $(last_deal)"
    echo "another level-up deals: $(last_deal); taking card $choice"
    picks="$(e2e_count 'Picked ')"
    e2e_click "${card_x[$choice]}" "$card_y"
    sleep 0.3
    e2e_click "${confirm_button[@]}"
    e2e_wait_log "Picked " $((picks + 1)) 5
  done
  panel_open && fail "level-up panels kept opening"
  return 0
}
answer_panels
e2e_click "${auto_switch[@]}"  # automatic attack off: what hurts the enemies from now on is the ring

# The summon hits the enemies that walk into its circle.
e2e_wait_log "FrostOrbitSummon(Clone) hits" 1 15
hit_after="$(awk -v a="$picked_at" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }')"
grep -F "FrostOrbitSummon(Clone) hits" "$log" | head -n 3
grep -E "FrostOrbitSummon\(Clone\) hits [A-Za-z]+\(Clone\) for [1-9]" "$log" >/dev/null || fail "the summon's hits did no damage"
# Two shots moments apart with no panel over the stage.
for attempt in 1 2 3; do
  answer_panels
  deals="$(e2e_count 'SkillSelectionPanel deals')"
  t0=$(date +%s.%N)
  e2e_shot summons_ring.png
  sleep 0.4
  t1=$(date +%s.%N)
  e2e_shot summons_ring_later.png
  [ "$(e2e_count 'SkillSelectionPanel deals')" -eq "$deals" ] && ! panel_open && break
  echo "a level-up panel opened while the ring was photographed; again"
done

# Where the pale blue summon is on its circle, as an angle anticlockwise from straight up (degrees),
# and how many of its pixels lie on the circle.
summon_at() {
  convert "$work/$1" -crop "${ring_box}" +repage -depth 8 ppm:- | python3 -c '
import math, sys
data = sys.stdin.buffer.read()
parts = data.split(maxsplit=4)
w, h = int(parts[1]), int(parts[2])
pix = parts[4]
cx, cy, r0, r1 = (float(v) for v in sys.argv[1:5])
n = sx = sy = 0
for y in range(h):
    for x in range(w):
        r, g, b = pix[(y * w + x) * 3:(y * w + x) * 3 + 3]
        d = math.hypot(x - cx, y - cy)
        # The summon glows pale blue (a8ecff) round a white core; the meadow and enemies are not that.
        if r0 <= d <= r1 and b >= 215 and g >= 200 and r <= 215 and b - r >= 35:
            n += 1; sx += x - cx; sy += y - cy
if n == 0:
    print(0, "none")
else:
    print(n, round(math.degrees(math.atan2(-sx / n, -sy / n)) % 360))
' "$ring_cx" "$ring_cy" "$ring_r0" "$ring_r1"
}
# The camera keeps the character in the middle; the ring turns about a point 0.6 units above her feet,
# 1.8 units out, at 64 pixels a unit.
ring_box="400x400+$((wx + 440))+$((wy + 122))"
ring_cx=200 ring_cy=200 ring_r0=85 ring_r1=150
read -r n0 a0 < <(summon_at summons_ring.png)
read -r n1 a1 < <(summon_at summons_ring_later.png)
echo "summon on the circle: $n0 pixels at ${a0} degrees, then $n1 pixels at ${a1} degrees"
[ "$n0" -ge 40 ] || fail "no summon on the circle round the character in summons_ring.png"
[ "$n1" -ge 40 ] || fail "no summon on the circle round the character in summons_ring_later.png"
# One turn in 3 s: 120 degrees a second, anticlockwise (the shots take a moment each, so the time between
# them is measured).
turned="$(awk -v a="$a0" -v b="$a1" 'BEGIN { print (b - a + 360) % 360 }')"
expected="$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.0f", ((b - a) * 120) % 360 }')"
echo "the summon turned $turned degrees anticlockwise between the shots; the ring's speed makes that $expected"
awk -v d="$turned" -v e="$expected" 'BEGIN { x = d - e; if (x < -180) x += 360; if (x > 180) x -= 360; exit !(x >= -40 && x <= 40) }' \
  || fail "the summon turned $turned degrees anticlockwise between the shots, not about $expected"
e2e_close
echo "the first summon hit came ${hit_after} s after the confirm; the check took $(( $(date +%s) - started )) s"
echo "PASS: Frost Orbit dealt on a level-up (after re-rolls if needed), picked with real clicks; its summon circles Isvel and hurts enemies"
