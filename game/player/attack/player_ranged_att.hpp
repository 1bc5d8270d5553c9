#pragma once
// The normal attack of ranged characters: each attack fires one projectile along the aim and, with the
// ranged strengthen skill, one side projectile through each of the first extraAttackAmount side spawn
// points at 0.6 of the size and damage. With two templates every specialAttackTriggerThreshold-th
// projectile (side ones included) is the special one.
// The projectiles are pooled: each template's copies are made when the attack is created
// (projectilePoolSize of each; a pool that runs dry makes one more, kept from then on), and a
// projectile whose fade ends is switched off and fired again later instead of destroyed, so a volley
// makes no object.
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/runtime_only.hpp"
#include "game/player/attack/player_base_att.hpp"

namespace game {

class PlayerNormalRangedProjectile;

class PlayerRangedAtt : public engine::ComponentT<PlayerRangedAtt, PlayerBaseAtt> {
public:
    static constexpr float kSideFactor = 0.6f;

    std::vector<engine::Ref<engine::GameObject>> projectilePrefabs;  // [0] normal, [1] special
    engine::Ref<engine::GameObject> projectileSpawnPosition;
    std::vector<engine::Ref<engine::GameObject>> extraProjectileSpawnPositions;
    int currentRangedAttackCount = 0;
    int specialAttackTriggerThreshold = 3;
    float attackSize = 0;
    float damageMultiplier = 0;
    int enemyPassLimit = 0;
    int extraAttackAmount = 0;  // side projectiles per attack
    float projectileSpeed = 5;
    int projectilePoolSize = 24;  // copies of each template made when the attack is created

    void Awake() override;
    void ClickToAttack(bool isManual) override;
    // Creates one projectile at the position and launches it; null when nothing was launched.
    PlayerNormalRangedProjectile* FireProjectile(engine::Vec2 spawnPosition, engine::Vec2 direction, float projectileSpeed,
                                                 float sizeMultiplier, float damageMultiplier, int enemyPassLimit);
    // Projectiles fired since the character was created (for logs and tests).
    int firedCount() const { return fired_.value; }
    // A projectile fired from here is done: switched off, to be fired again.
    void ReturnProjectile(PlayerNormalRangedProjectile& projectile);
    // Switched-off copies of a template waiting to be fired (0 for a template never pooled).
    size_t IdleProjectiles(const engine::GameObject* prefab) const;

private:
    struct ProjectilePool {
        engine::Ref<engine::GameObject> prefab;
        std::vector<engine::Ref<engine::GameObject>> idle;
    };
    ProjectilePool& PoolOf(engine::GameObject* prefab);
    engine::GameObject* MakeProjectile(engine::GameObject* prefab, engine::Vec3 at);
    engine::GameObject* TakeProjectile(engine::GameObject* prefab, engine::Vec3 at);

    engine::RuntimeOnly<std::vector<ProjectilePool>> pools_;
    engine::RuntimeOnly<int> fired_;
    engine::RuntimeOnly<bool> warnedExtra_;
};

}  // namespace game
