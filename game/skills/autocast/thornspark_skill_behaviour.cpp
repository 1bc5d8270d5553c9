/*
 * Carries a planted field from setup to removal. Initialize stores the level's numbers, starts the
 * fade-in and launches SkillLifeCycle, which calls DetectAndAttackTargets once per interval and
 * then fades the field out and destroys its object. A strike first collects its targets and only
 * then deals damage. Its raw pointers in hits_ and targets_ are refilled by the next strike, so
 * they mean nothing between strikes.
 */
#include "game/skills/autocast/thornspark_skill_behaviour.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/tween/tweens.hpp"
#include "game/audio/sfx_player.hpp"
#include "game/combat/run_bonuses.hpp"
#include "game/elements/element_effect_spawner.hpp"
#include "game/elements/voltic_charged_chain_vfx.hpp"
#include "game/enemies/basic_enemy.hpp"
#include "game/names.hpp"
#include "game/progress/player_base_stats.hpp"
#include "game/pooling/pool_manager.hpp"
#include "game/services.hpp"
#include "game/skills/skill_log.hpp"

namespace game {

namespace {

constexpr float kFadeInSeconds = 0.2f;
constexpr float kFadeOutSeconds = 0.1f;

// Falls back to the given transform when the reference yields no object, so a field without these
// markers still strikes from its own position.
engine::Vec3 PositionOf(const engine::Ref<engine::GameObject>& o, const engine::Transform& fallback) {
    const engine::GameObject* g = o.Get();
    return g ? g->transform().position() : fallback.position();
}

}  // namespace

PlayerBaseStats& ThornsparkSkillBehaviour::Stats() const { return StatsOr(PBS); }

// Without a current run the bonus counts as 0. Multiplier 1.5, attack 20 and bonus 4 give 36.
float ThornsparkSkillBehaviour::StrikeDamage() const {
    const RunBonuses* run = RunBonuses::Current();
    return damageMultiplier * (Stats().baseAttack + (run ? run->extraAtt : 0.f));
}

void ThornsparkSkillBehaviour::Initialize(float size, float multiplier, int targetLimit, float lifeTime) {
    damageMultiplier = multiplier;
    attackTargetLimitAtSameTime = targetLimit;
    skillLifeTime = lifeTime;
    engine::GameObject* centre = detectCircleCenter.Get();
    if (centre) centre->transform().SetLocalScale({size, size, size});
    // Strikes query this radius, not the circle's scale, so they reach full range even while the
    // circle is still growing in.
    detectCircleRadius = 3 * size;
    if (auto* s = bottleSprite.Get()) {
        s->color.a = 0;
        engine::Tweens::Fade(*s, 1.f, kFadeInSeconds);
    }
    if (auto* s = areaSprite.Get()) {
        s->color.a = 0;
        engine::Tweens::Fade(*s, 0.6f, kFadeInSeconds);
    }
    if (centre) {
        centre->transform().SetLocalScale({0.1f, 0.1f, 0.1f});
        engine::Tweens::Scale(centre->transform(), size, kFadeInSeconds);
    }
    // Written as a negated comparison so that NaN is caught too; infinity needs the second test.
    if (!(attackInterval > 0) || !std::isfinite(attackInterval)) {
        engine::log::Warning("Thornspark field " + gameObject()->name() + ": attackInterval " + std::to_string(attackInterval) +
                             " is not above 0; 0.8 s is used.");
        attackInterval = kDefaultAttackInterval;
    }
    if (SkillLogEnabled()) {
        const PoolManager* pools = PoolManager::Instance.Get();
        engine::log::Info("Thornspark field planted; idle chains " + std::to_string(pools ? pools->IdleCount(names::kChainVfxPool) : 0) +
                          ", idle flashes " + std::to_string(pools ? pools->IdleCount(names::kHitFlashPool) : 0));
    }
    // Started last because the life cycle reads the life time, interval, radius and limit set
    // above.
    StartRoutine(SkillLifeCycle());
}

engine::Routine ThornsparkSkillBehaviour::SkillLifeCycle() {
    float elapsed = 0;
    // Time is counted in whole intervals, not read from a clock. With life time 3 and interval
    // 0.8, strikes fall at 0, 0.8, 1.6 and 2.4, and the fade begins once elapsed reaches 3.2. A
    // life time of 0 gives no strike.
    while (elapsed < skillLifeTime) {
        DetectAndAttackTargets();
        elapsed += attackInterval;
        co_await engine::WaitSeconds(attackInterval);
    }
    if (auto* s = bottleSprite.Get()) engine::Tweens::Fade(*s, 0.f, kFadeOutSeconds);
    if (auto* s = areaSprite.Get()) engine::Tweens::Fade(*s, 0.f, kFadeOutSeconds);
    engine::GameObject* self = gameObject();
    if (engine::GameObject* centre = detectCircleCenter.Get()) {
        // A grow-in still running on a short-lived field would compete with the shrink.
        engine::Tweens::Kill(centre, false);
        engine::Tweens::Scale(centre->transform(), 0.1f, kFadeOutSeconds).OnComplete([self] { engine::world().Destroy(self); });
    } else {
        // With no centre there is no shrink tween to trigger the removal, so a delay of the same
        // length lets the sprites finish fading.
        engine::world().Destroy(self, kFadeOutSeconds);
    }
}

void ThornsparkSkillBehaviour::DetectAndAttackTargets() {
    // Counts every call, including those that find no enemy.
    ++strikes_.value;
    engine::PhysicsWorld* physics = engine::PhysicsWorld::Find();
    if (!physics) return;
    const engine::Vec3 centre = PositionOf(detectCircleCenter, transform());
    physics->OverlapCircle({centre.x, centre.y}, detectCircleRadius, hits_);
    auto& targets = targets_;
    targets.clear();
    for (engine::Collider2D* c : hits_) {
        // Tested before each addition, so a limit of 0 selects nobody. With limit 2, colliders of
        // A, A, B, C select A and B.
        if (static_cast<int>(targets.size()) >= attackTargetLimitAtSameTime) break;
        auto* enemy = c->gameObject()->GetComponent<BasicEnemy>();
        if (enemy && std::find(targets.begin(), targets.end(), enemy) == targets.end()) targets.push_back(enemy);
    }
    if (SkillLogEnabled() && !targets.empty())
        engine::log::Info("Thornspark strikes " + std::to_string(targets.size()) + " at " + std::to_string(engine::Time::time()) + " s");
    const float damage = StrikeDamage();
    const engine::Vec3 start = PositionOf(lightningStartPosition, transform());
    for (BasicEnemy* enemy : targets) {
        // Targets were chosen before any damage; one no longer alive at its turn is skipped and
        // not replaced.
        if (!enemy->Alive()) continue;
        enemy->TakeDamage({damage, ElementType::Voltic, false, true});
        // Read after the damage: an enemy the strike kills still gets its chain and flash.
        const engine::Vec3 at = enemy->transform().position();
        if (engine::GameObject* chain = SpawnElementEffect(names::kChainVfxPool, start))
            if (auto* vfx = chain->GetComponent<VolticChargedChainVFX>()) vfx->Setup(start, at);
        SpawnElementEffect(names::kHitFlashPool, at);
        if (SFXPlayer* sfx = SFXPlayer::instance.Get()) sfx->PlaySound(attackSFX);
    }
}

}  // namespace game
