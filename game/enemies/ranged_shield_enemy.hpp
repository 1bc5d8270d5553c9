#pragma once
// A shielded enemy that keeps its distance and shoots like the archer: the shield of ShieldEnemy in
// front of its hit points, the archer's keep-distance step and volley. When its shield breaks it loses
// its native element; it may drop a chest on every death. In its next life it is whole again, native
// element included.
#include "engine/core/object.hpp"
#include "engine/core/runtime_only.hpp"
#include "game/enemies/ranged_enemy.hpp"
#include "game/enemies/shield_enemy.hpp"

namespace game {

class RangedShieldEnemy : public engine::ComponentT<RangedShieldEnemy, ShieldEnemy> {
public:
    float stopDistance = 5;
    engine::Ref<engine::GameObject> projectilePrefab;
    float shootingCooldown = 5;
    engine::RuntimeOnly<float> lastShootTime{0.f};
    ShootingMode shootingMode = ShootingMode::TripleArrow;
    bool shouldDropChest = false;
    engine::Ref<engine::GameObject> chestPrefab;

    void Awake() override;
    void FixedUpdate() override;
    void TryShoot();
    void ShootProjectiles();
    void CreateProjectile(engine::Vec2 direction, float angleOffset);
    // The chest (when it drops one), then the shield re-armed and the native element given back.
    void AfterDeath() override;

protected:
    void OnShieldBroken() override;

private:
    engine::RuntimeOnly<ElementType> nativeElement_{ElementType::Null};
    engine::RuntimeOnly<int> isMovingParam_{-2};
};

}  // namespace game
