#include "game/enemies/ranged_shield_enemy.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "game/player/i_player_run.hpp"

namespace game {

void RangedShieldEnemy::Awake() {
    ShieldEnemy::Awake();
    // The authored native element, given back after a death: the break clears it for this life only.
    nativeElement_ = initialBaseElement;
}

void RangedShieldEnemy::FixedUpdate() {
    TickPauses();
    const IPlayerRun* run = IPlayerRun::Current();
    if (cannotMove || (run && run->IsPlayerDead()) || isKnockedBack || !target) return;
    if (RangedEnemy::KeepDistance(*this, stopDistance, isMovingParam_.value)) TryShoot();
}

void RangedShieldEnemy::TryShoot() { RangedEnemy::StartShooting(*this, shootingCooldown, lastShootTime.value); }
void RangedShieldEnemy::ShootProjectiles() { RangedEnemy::Volley(*this, shootingMode, projectilePrefab.Get()); }
void RangedShieldEnemy::CreateProjectile(engine::Vec2 direction, float angleOffset) {
    RangedEnemy::Arrow(*this, projectilePrefab.Get(), direction, angleOffset);
}

void RangedShieldEnemy::OnShieldBroken() {
    // From the next reaction on, the aura returns to no element at all.
    initialBaseElement = ElementType::Null;
}

void RangedShieldEnemy::AfterDeath() {
    if (shouldDropChest)
        if (const engine::GameObject* chest = chestPrefab.Get())
            engine::Instantiate(chest, transform().position(), engine::Rotation{});
    ShieldEnemy::AfterDeath();
    initialBaseElement = nativeElement_.value;
    currentBaseElement = initialBaseElement;
    UpdateSingleElementIcons();
}

}  // namespace game
