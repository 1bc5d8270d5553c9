#pragma once
// The normal attack of ranged characters: each attack fires one projectile along the aim and, with the
// ranged strengthen skill, one side projectile through each of the first extraAttackAmount side spawn
// points at 0.6 of the size and damage. With two templates every specialAttackTriggerThreshold-th
// projectile (side ones included) is the special one.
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

    void ClickToAttack(bool isManual) override;
    // Creates one projectile at the position and launches it; null when nothing was launched.
    PlayerNormalRangedProjectile* FireProjectile(engine::Vec2 spawnPosition, engine::Vec2 direction, float projectileSpeed,
                                                 float sizeMultiplier, float damageMultiplier, int enemyPassLimit);
    // Projectiles fired since the character was created (for logs and tests).
    int firedCount() const { return fired_.value; }

private:
    engine::RuntimeOnly<int> fired_;
    engine::RuntimeOnly<bool> warnedExtra_;
};

}  // namespace game
