/*
 * An enemy's entry leads from OnTriggerEnter2D through Damage to the enemy, while healing and
 * removal are started by name through the two registered operations. The paths share only the
 * fields that a cast fills in, and no record is kept of who was struck, so an enemy that leaves
 * and enters again is hurt again.
 */
#include "game/skills/autocast/auto_cast_with_heal_skill.hpp"

#include <cstdio>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider2d.hpp"
#include "game/combat/run_bonuses.hpp"
#include "game/enemies/basic_enemy.hpp"
#include "game/names.hpp"
#include "game/progress/player_base_stats.hpp"
#include "game/player/i_player_run.hpp"
#include "game/services.hpp"
#include "game/skills/skill_log.hpp"

namespace game {

void AutoCastWithHealSkill::DeclareOperations(engine::Operations<AutoCastWithHealSkill>& ops) {
    // The strings are the names the animation events use, so renaming one here means changing the
    // events too.
    ops.Add<&AutoCastWithHealSkill::DoHeal>("DoHeal");
    ops.Add<&AutoCastWithHealSkill::DestroySelf>("DestroySelf");
}

PlayerBaseStats& AutoCastWithHealSkill::Stats() const { return StatsOr(PBS); }

void AutoCastWithHealSkill::Awake() { audioPlayer = gameObject()->GetComponent<engine::AudioSource>(); }

void AutoCastWithHealSkill::Start() {
    // Played on the area's own source at the saved effect volume, so no cooldown or pitch change applies.
    if (auto* source = audioPlayer.Get(); source && releaseSound) source->PlayOneShot(*releaseSound, Stats().sfxVolume);
}

// With a multiplier of 0.5, 100 maximum hit points and a bonus of 20, the result is 60. Without a
// current run the bonus counts as 0.
float AutoCastWithHealSkill::Damage() const {
    const RunBonuses* run = RunBonuses::Current();
    return damageMultiplier * (Stats().maxHealth + (run ? run->extraHP : 0.f));
}

void AutoCastWithHealSkill::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!doDamage || !other) return;
    engine::GameObject* go = other->gameObject();
    if (!go->CompareTag(names::kEnemyTag)) return;
    auto* enemy = go->GetComponent<BasicEnemy>();
    if (!enemy) return;
    const float damage = Damage();
    enemy->TakeDamage({damage, elementType, false, true});
    if (SkillLogEnabled()) engine::log::Info(gameObject()->name() + " hits " + go->name() + " for " + std::to_string(damage));
}

void AutoCastWithHealSkill::DoHeal() {
    if (!doHeal) return;
    IPlayerRun* run = IPlayerRun::Current();
    if (!run) return;
    // Read ahead of the heal, because the log line shows the hit points on both sides of it.
    const float before = run->CurrentHP();
    run->HealPlayer(healAmount);
    if (SkillLogEnabled()) {
        char line[128];
        std::snprintf(line, sizeof line, "%s heals %.0f: hit points %.0f -> %.0f", gameObject()->name().c_str(), healAmount, before,
                      run->CurrentHP());
        engine::log::Info(line);
    }
}

void AutoCastWithHealSkill::DestroySelf() { engine::world().Destroy(gameObject()); }

}  // namespace game
