/*
 * Runs a decoy from its placement to its explosion. Initialize sets the figures and starts the
 * life cycle, which taunts nearby enemies at a fixed interval until the life time is spent, while
 * touching enemies wear the hit points down through routines of their own. Running out of time and
 * running out of hit points both lead to Explode, which acts only once. The destruction it
 * schedules brings OnDestroy, where the enemies are released.
 */
#include "game/skills/autocast/taunt_summon.hpp"

#include <algorithm>
#include <cstdio>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/tween/tweens.hpp"
#include "game/audio/sfx_player.hpp"
#include "game/combat/run_bonuses.hpp"
#include "game/enemies/basic_enemy.hpp"
#include "game/names.hpp"
#include "game/progress/player_base_stats.hpp"
#include "game/services.hpp"
#include "game/skills/skill_log.hpp"

namespace game {

namespace {

constexpr float kGrowSeconds = 0.3f;
constexpr float kVanishSeconds = 0.1f;

void PlaySfx(const std::shared_ptr<engine::AudioClip>& clip) {
    if (SFXPlayer* sfx = SFXPlayer::instance.Get()) sfx->PlaySound(clip);
}

engine::Vec2 Flat(engine::Vec3 p) { return {p.x, p.y}; }

}  // namespace

PlayerBaseStats& TauntSummon::Stats() const { return StatsOr(PBS); }

// A multiplier of 2 with a base attack of 30 and a run bonus of 5 gives 70; with no current run it
// gives 60.
float TauntSummon::ExplosionDamage() const {
    const RunBonuses* run = RunBonuses::Current();
    return damageMultiplier * (Stats().baseAttack + (run ? run->extraAtt : 0.f));
}

// Must run once per decoy: mass and height are changed from their current values, so a second call
// would compound them. A size of 1.5 gives both circles a radius of 3 and lifts the decoy by 0.75.
void TauntSummon::Initialize(float size, float multiplier, float health, float life) {
    damageMultiplier = multiplier;
    maxHealth = health;
    currentHealth = maxHealth;
    lifeTime = life;
    engine::Transform& t = transform();
    t.SetLocalScale({size, size, size});
    detectCircleRadius = explosionRadius = 2 * size;
    if (auto* body = rb.Get()) body->SetMass(body->mass() * size);
    engine::Vec3 p = t.position();
    p.y += 0.5f * size;
    t.SetPosition(p);

    if (auto* sprite = summonSprite.Get()) {
        sprite->color.a = 0;
        // Copied into locals so that the callback, which runs after the fade-in, does not read
        // this component.
        const engine::Color end = endColor;
        const float drift = lifeTime;
        engine::Tweens::Fade(*sprite, 1.f, kGrowSeconds).OnComplete([sprite, end, drift] {
            engine::Tweens::Color(*sprite, end, drift).SetEase(engine::Ease::Linear);
        });
    }
    // The radii are already set from the full size, so this small starting scale affects the
    // growth animation and not the reach.
    t.SetLocalScale({0.1f, 0.1f, 0.1f});
    engine::Tweens::Scale(t, size, kGrowSeconds);
    PlaySfx(startSFX);
    StartRoutine(SkillLifeCycle());
}

engine::Routine TauntSummon::SkillLifeCycle() {
    float elapsed = 0;
    for (;;) {
        // Time is counted in whole intervals, so the life time is in effect rounded up to one. If
        // the interval were 0.5 s, a life time of 1.2 s would taunt at 0, 0.5 and 1 s and explode
        // at 1.5 s. A life time of 0 explodes without taunting.
        if (elapsed >= lifeTime) {
            Explode();
            co_return;
        }
        TauntEnemies();
        elapsed += kTauntInterval;
        co_await engine::WaitSeconds(kTauntInterval);
    }
}

void TauntSummon::TauntEnemies() {
    engine::PhysicsWorld* physics = engine::PhysicsWorld::Find();
    if (!physics) return;
    const engine::GameObject* centre = detectCircleCenter.Get();
    const engine::Vec3 at = centre ? centre->transform().position() : transform().position();
    physics->OverlapCircle(Flat(at), detectCircleRadius, hits_);
    auto& taunted = tauntedEnemies;
    for (engine::Collider2D* c : hits_) {
        auto* enemy = c->gameObject()->GetComponent<BasicEnemy>();
        if (!enemy || enemy->IsTaunted()) continue;  // another decoy's enemy is not taken over
        enemy->SetTauntedBy(gameObject());
        // An enemy can lose its taunt and be caught again by a later sweep, so it may already be
        // listed.
        if (std::find(taunted.begin(), taunted.end(), enemy) == taunted.end()) taunted.emplace_back(enemy);
    }
}

void TauntSummon::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!other || !other->gameObject()->CompareTag(names::kEnemyTag)) return;
    auto* enemy = other->gameObject()->GetComponent<BasicEnemy>();
    if (!enemy) return;
    const engine::ObjectId id = other->Id();
    auto& list = damageCoroutines;
    // Entries are keyed by the collider's id, so a repeated enter for the same collider does not
    // start a second routine.
    if (std::any_of(list.begin(), list.end(), [&](const ContactEntry& e) { return e.collider == id; })) return;
    // The attack is taken at the touch; a later change does not reach the running routine.
    list.push_back({id, {}});
    // The entry is already listed when the routine starts, and it is looked up again afterwards to
    // receive the handle, so no reference into the list is held across the start.
    engine::RoutineHandle h = StartRoutine(ApplyDamageOverTime(enemy->attack, id));
    for (ContactEntry& e : list)
        if (e.collider == id) e.routine = h;
}

void TauntSummon::OnTriggerExit2D(engine::Collider2D* other) {
    if (!other || !other->gameObject()->CompareTag(names::kEnemyTag)) return;
    const engine::ObjectId id = other->Id();
    auto& list = damageCoroutines;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->collider != id) continue;
        // The handle lives in the entry, so the routine has to be stopped before the entry is
        // erased.
        StopRoutine(it->routine);
        list.erase(it);
        return;
    }
}

engine::Routine TauntSummon::ApplyDamageOverTime(float damage, engine::ObjectId) {
    for (;;) {
        // The hit comes before the wait, so a touch hurts at once and then again after each
        // interval.
        TakeDamage({damage});
        co_await engine::WaitSeconds(kContactInterval);
    }
}

void TauntSummon::TakeDamage(const Hit& hit) {
    currentHealth -= hit.damage;
    // Restarted on every hit, so a quick run of hits flashes each time.
    if (auto* a = summonAnim.Get()) a->Play("SummonGetHit", 0.f);
    if (currentHealth <= 0) Explode();
}

void TauntSummon::Explode() {
    if (exploded_.value) return;
    // Set before any enemy is struck, so a further call arriving during the strikes or the
    // vanishing returns at the check above.
    exploded_ = true;
    const engine::Vec3 at = transform().position();
    const float damage = ExplosionDamage();
    int struck = 0;
    if (engine::PhysicsWorld* physics = engine::PhysicsWorld::Find()) {
        physics->OverlapCircle(Flat(at), explosionRadius, hits_);
        // Copied: a hit that kills can change what the physics holds.
        const std::vector<engine::Collider2D*> found = hits_;
        for (engine::Collider2D* c : found) {
            // An earlier strike in this loop may have destroyed a collider that is still in the
            // copied list.
            if (!c->Alive()) continue;
            auto* enemy = c->gameObject()->GetComponent<BasicEnemy>();
            if (!enemy) continue;
            enemy->TakeDamage({damage, ElementType::Fyrel, false, true});
            enemy->RemoveTaunt();
            ++struck;
        }
    }
    PlaySfx(explodeSFX);
    if (SkillLogEnabled()) {
        char line[128];
        std::snprintf(line, sizeof line, "Bramblejack explodes at %.2f s, striking %d%s", engine::Time::time(), struck,
                      explodeSFX && SFXPlayer::instance ? ", with its sound" : ", silent");
        engine::log::Info(line);
    }
    if (auto* effect = particalEffect.Get()) {
        engine::GameObject* fx = engine::world().Instantiate(effect, at, engine::Rotation{});
        // Half the radius is the decoy's size again: a size of 1.5 has a radius of 3 and scales
        // the effect by 1.5.
        const float s = explosionRadius * 0.5f;
        fx->transform().SetLocalScale({s, s, s});
    }
    if (auto* sprite = summonSprite.Get()) {
        // The fade-in or the colour drift may still be running and would work against the
        // fade-out.
        engine::Tweens::Kill(sprite, false);
        engine::Tweens::Fade(*sprite, 0.f, kVanishSeconds);
    }
    engine::GameObject* self = gameObject();
    // Both branches keep the object for the length of the fade-out: with a centre object, the end
    // of its shrinking destroys the decoy; without one, a delayed destroy does.
    if (engine::GameObject* centre = detectCircleCenter.Get()) {
        engine::Tweens::Kill(centre, false);
        engine::Tweens::Scale(centre->transform(), 0.1f, kVanishSeconds).OnComplete([self] { engine::world().Destroy(self); });
    } else {
        engine::world().Destroy(self, kVanishSeconds);
    }
}

void TauntSummon::OnDestroy() { RemoveTauntFromAllEnemies(); }

void TauntSummon::RemoveTauntFromAllEnemies() {
    if (engine::PhysicsWorld* physics = engine::PhysicsWorld::Find()) {
        physics->OverlapCircle(Flat(transform().position()), detectCircleRadius, hits_);
        for (engine::Collider2D* c : hits_)
            if (c->Alive())
                if (auto* enemy = c->gameObject()->GetComponent<BasicEnemy>()) enemy->RemoveTaunt();
    }
    // Those this decoy drew away and that walked out of the circle: still following it, they would
    // be left aimed at nothing.
    for (const engine::Ref<BasicEnemy>& ref : tauntedEnemies) {
        BasicEnemy* enemy = ref.Get();
        // The target is compared so that an enemy now following something else keeps its taunt.
        if (enemy && enemy->IsTaunted() && enemy->target.Id() == gameObject()->Id()) enemy->RemoveTaunt();
    }
    tauntedEnemies.clear();
}

}  // namespace game
