/*
 * Carries one shot from launch to removal. OnEnable clears what the previous flight left behind,
 * then Initialize sets size, heading and speed and starts the lifetime clock, so a copy has to be
 * active before it is initialized. The flight ends in StopAndFade, reached from the hit count or
 * from the clock, and the event at the end of the fade hands the copy back to its PlayerRangedAtt.
 */
#include "game/player/attack/player_normal_ranged_projectile.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "game/combat/i_damageable.hpp"
#include "game/names.hpp"
#include "game/player/attack/player_base_att.hpp"
#include "game/player/attack/player_ranged_att.hpp"
#include "game/progress/player_base_stats.hpp"

namespace game {

void PlayerNormalRangedProjectile::DeclareOperations(engine::Operations<PlayerNormalRangedProjectile>& ops) {
    ops.Add<&PlayerNormalRangedProjectile::OnFadeAnimationEnd>("OnFadeAnimationEnd");
}

// The colour is recorded at creation, before a fade can have changed it, because OnEnable puts it
// back for every later flight.
void PlayerNormalRangedProjectile::Awake() {
    GeneralAttackProjectileFromPlayer::Awake();
    animator = gameObject()->GetComponent<engine::Animator>();
    col = gameObject()->GetComponent<engine::Collider2D>();
    sprite_ = gameObject()->GetComponent<engine::SpriteRenderer>();
    if (engine::SpriteRenderer* sprite = sprite_.Get()) authoredColor_ = sprite->color;
}

void PlayerNormalRangedProjectile::OnEnable() {
    // A copy fired again flies as a new one: its last flight stopped it, switched its collider off and
    // faded its sprite (the animator starts over on its own). The base then applies the element.
    enemiesHit = 0;
    stopped_ = false;
    if (engine::Collider2D* c = col.Get()) c->SetEnabled(true);
    if (engine::SpriteRenderer* sprite = sprite_.Get()) sprite->color = authoredColor_;
    GeneralAttackProjectileFromPlayer::OnEnable();
}

// The template is also the key of the pool that ReturnProjectile puts this copy back into.
void PlayerNormalRangedProjectile::PooledBy(PlayerRangedAtt* attack, engine::GameObject* prefab) {
    attack_ = attack;
    prefab_ = prefab;
}

void PlayerNormalRangedProjectile::Initialize(engine::Vec2 direction, float speed, float multiplier, float size,
                                              int passLimit) {
    projectileSpeed = speed;
    damageMultiplier = multiplier;
    enemyPassLimit = passLimit;
    transform().SetLocalScale({size, size, size});
    PlayReleaseSound();
    // The angle is measured from the +x axis, so an unrotated copy must point right: direction (0,
    // 1) turns it by 90 degrees.
    transform().SetRotation({std::atan2(direction.y, direction.x) * engine::mathf::kRad2Deg, false});
    // A ramp left from an earlier call would go on changing the speed alongside the new one.
    StopRoutine(ramp_);
    ramp_ = StartRoutine(AccelerateToSpeed(speed));
    // Full speed for the physics steps of this frame; the ramp takes over from its next step.
    if (engine::Rigidbody2D* body = rb.Get()) body->SetVelocity(direction * speed);
    StartRoutine(LifetimeCountdown());
}

engine::Routine PlayerNormalRangedProjectile::LifetimeCountdown() {
    co_await engine::WaitSeconds(lifeTime);
    // A hit does not cancel this clock, so it may run out on a copy that is already fading.
    // ReturnProjectile stops it, otherwise it would cut short the next flight of the same copy.
    if (gameObject()->activeInHierarchy()) StopAndFade(false);
}

void PlayerNormalRangedProjectile::StopAndFade(bool colliderOff) {
    StopFlying();
    if (colliderOff)
        if (engine::Collider2D* c = col.Get()) c->SetEnabled(false);
    if (engine::Animator* a = animator.Get()) a->SetTrigger("ProjectileFade");
}

void PlayerNormalRangedProjectile::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!other || !other->gameObject() || !other->gameObject()->CompareTag(names::kEnemyTag)) return;
    IDamageable* enemy = other->gameObject()->GetComponent<IDamageable>();
    if (!enemy) return;
    // With a limit of 2, the first two enemies are hit and a third touch is dropped. A limit of 0
    // counts as 1 here, so the first enemy still takes its hit before the check below stops the
    // flight.
    if (enemiesHit >= std::max(enemyPassLimit, 1)) return;  // the rest of this step's touches after the stop
    float damage = CalculateDamage();
    const bool isCrit = DetermineCrit();
    damage = ApplyCritFactor(Stats(), damage, isCrit);
    enemy->TakeDamage({damage, attackElement, isCrit, shouldKnockBack});
    ++enemiesHit;
    if (PlayerBaseAtt::LogAttacks())
        engine::log::Info("Projectile hit " + other->gameObject()->name() + " for " + std::to_string(damage) +
                          (isCrit ? " (critical)" : ""));
    if (enemiesHit >= enemyPassLimit) StopAndFade(true);
}

void PlayerNormalRangedProjectile::OnFadeAnimationEnd() {
    PlayerRangedAtt* attack = attack_.Get();
    // Without both the attack and the template there is no pool to go back to, so the copy removes
    // itself.
    if (attack && prefab_) attack->ReturnProjectile(*this);
    else DestroySelf();
}

}  // namespace game
