#pragma once
// The ranged characters' strengthen skill: each level sets the projectile size (also the scale of the
// side spawn points), damage multiplier, attack interval, number of side projectiles, how many enemies
// a projectile passes through and its speed on the character's PlayerRangedAtt.
#include <string>

#include "engine/core/object.hpp"
#include "game/skills/strengthen/strengthen_skill.hpp"

namespace game {

class PlayerRangedAtt;

struct RangedAttackLevelData {
    std::string description;  // the authors' note on the level; not read by the game
    float attackSize = 1;
    float damageMultiplier = 1;
    float attackInterval = 1;
    int extraAttackAmount = 0;
    int enemyPassLimit = 1;
    float projectileSpeed = 5;
};

class RangedAttackStrengthenSkill : public StrengthenSkill<RangedAttackStrengthenSkill, RangedAttackLevelData> {
public:
    engine::Ref<PlayerRangedAtt> playerRangedAtt;

    void ApplyLevelData() override;
};

}  // namespace game
