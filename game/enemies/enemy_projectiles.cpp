/*
 * Runs one arrow flight per activation. OnEnable restarts the clock and the collider, SetDirection
 * sets it moving, and a contact with one of three tags stops it and triggers the hit animation.
 * DestroySelf ends the flight from either the animation or the lifetime check, whichever comes
 * first.
 */
#include "game/enemies/enemy_projectiles.hpp"

#include <cmath>

#include "engine/anim/animator.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "game/names.hpp"
#include "game/pooling/pool_manager.hpp"
#include "game/player/i_player_run.hpp"
#include "game/combat/i_damageable.hpp"

namespace game {

void EnemyProjectiles::DeclareOperations(engine::Operations<EnemyProjectiles>& ops) {
    ops.Add<&EnemyProjectiles::DestroySelf>("DestroySelf");
}

void EnemyProjectiles::OnEnable() {
    // Taken at each activation because arrows are reused; an old start time would end the new
    // flight at its first Update.
    firedAt_ = engine::Time::time();
    // The last flight's hit switched the collider off; the animator starts over on its own.
    if (auto* c = gameObject()->GetComponent<engine::Collider2D>()) c->SetEnabled(true);
}

void EnemyProjectiles::Update() {
    // The clock keeps running after a hit, so an arrow without an animator still ends.
    if (engine::Time::time() - firedAt_.value >= kLifetime) DestroySelf();
}

// Other tags are ignored and the arrow flies on. A matching tag stops it even when there is no run
// or damageable component to take the damage.
void EnemyProjectiles::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!other) return;
    engine::GameObject* go = other->gameObject();
    if (go->CompareTag(names::kPlayerTag)) {
        if (IPlayerRun* run = IPlayerRun::Current()) run->DamagePlayer(damage);
        TriggerOnHitAnimation();
    } else if (go->CompareTag("AttackFromPlayer")) {
        TriggerOnHitAnimation();
    } else if (go->CompareTag("PlayerSummon")) {
        if (auto* decoy = go->GetComponent<IDamageable>()) decoy->TakeDamage({damage});
        TriggerOnHitAnimation();
    }
}

void EnemyProjectiles::TriggerOnHitAnimation() {
    if (auto* c = gameObject()->GetComponent<engine::Collider2D>()) c->SetEnabled(false);
    if (auto* body = gameObject()->GetComponent<engine::Rigidbody2D>()) body->SetVelocity({});
    if (auto* a = gameObject()->GetComponent<engine::Animator>()) a->SetTrigger(OnHitTrigger);
}

void EnemyProjectiles::SetDirection(engine::Vec2 direction) {
    const float length = direction.Length();
    // Direction (3, 4) has length 5, so at speed 5 the velocity is (3, 4); the threshold avoids
    // dividing by zero.
    const engine::Vec2 v = length > 1e-5f ? direction * (speed / length) : engine::Vec2{};
    if (auto* body = gameObject()->GetComponent<engine::Rigidbody2D>()) body->SetVelocity(v);
    // The half turn matches art that points left: direction (-1, 0) gives 180 - 180 = 0 degrees,
    // and (0, 1) gives 90 - 180 = -90.
    const float degrees = std::atan2(direction.y, direction.x) * 180.f / 3.14159265f - 180.f;
    transform().SetRotation(engine::Rotation{degrees, false});
}

void EnemyProjectiles::DestroySelf() {
    engine::GameObject* go = gameObject();
    // The hit animation's end and the lifetime can both fall in one frame: the second finds it gone.
    if (!go->Alive() || !go->activeSelf()) return;
    PoolManager* pools = PoolManager::Instance.Get();
    // The object's tag is the pool key here, so it must stay the same during the flight.
    if (pools && pools->HasPool(go->tag())) pools->ReturnToPool(go);
    else engine::Destroy(go);
}

}  // namespace game
