/*
 * Launches a hitbox and drives its speed until something stops or destroys it. Initialize stores
 * the launch values and starts the ramp routine, which rewrites the velocity once per frame.
 * StopFlying and the ramp share the stopped_ flag, so whoever ends the flight need not hold the
 * routine itself.
 */
#include "game/player/attack/general_attack_projectile_from_player.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/tween/tweens.hpp"
#include "game/progress/player_base_stats.hpp"

namespace game {

void GeneralAttackProjectileFromPlayer::DeclareOperations(engine::Operations<GeneralAttackProjectileFromPlayer>& ops) {
    ops.Add<&GeneralAttackProjectileFromPlayer::DestroySelf>("DestroySelf");
}

void GeneralAttackProjectileFromPlayer::Awake() {
    GeneralAttackFromPlayer::Awake();
    rb = gameObject()->GetComponent<engine::Rigidbody2D>();
}

void GeneralAttackProjectileFromPlayer::Initialize(float speed, float multiplier, float size) {
    PlayReleaseSound();
    projectileSpeed = speed;
    damageMultiplier = multiplier;
    transform().SetLocalScale({size, size, size});
    // A second launch must not leave two ramps writing the velocity, so the earlier one ends
    // first.
    StopRoutine(ramp_);
    ramp_ = StartRoutine(AccelerateToSpeed(speed));
}

engine::Routine GeneralAttackProjectileFromPlayer::AccelerateToSpeed(float targetSpeed) {
    // With a target of 5 the ramp begins at 0.5; after 0.2 s t is 0.5 and the speed is 0.5 + 4.5 x
    // 0.5 = 2.75.
    const float start = targetSpeed / 10.f, end = targetSpeed;
    float elapsed = 0;
    while (elapsed < kRampSeconds) {
        // A projectile stopped during the ramp (its pass limit, its lifetime) stays stopped.
        if (stopped_.value) co_return;
        elapsed += engine::Time::deltaTime();
        float t = std::clamp(elapsed / kRampSeconds, 0.f, 1.f);
        if (engine::Rigidbody2D* body = rb.Get()) body->SetVelocity(transform().right() * (start + (end - start) * t));
        co_await engine::NextFrame();
    }
    // The stop may have come during the last wait, after the check inside the loop.
    if (stopped_.value) co_return;
    if (engine::Rigidbody2D* body = rb.Get()) body->SetVelocity(transform().right() * end);
}

void GeneralAttackProjectileFromPlayer::StopFlying() {
    stopped_ = true;
    if (engine::Rigidbody2D* body = rb.Get()) body->SetVelocity({0, 0});
}

void GeneralAttackProjectileFromPlayer::DestroySelf() {
    StopAllRoutines();
    engine::Tweens::Kill(gameObject(), false);
    engine::Destroy(gameObject());
}

}  // namespace game
