/*
 * Writes the current level's record into the character's PlayerRangedAtt, replacing its numbers
 * outright, so applying a level twice changes nothing more.
 */
#include "game/skills/strengthen/ranged_attack_strengthen_skill.hpp"

#include "engine/core/game_object.hpp"
#include "game/player/attack/player_ranged_att.hpp"

namespace game {

void RangedAttackStrengthenSkill::ApplyLevelData() {
    const RangedAttackLevelData* r = CurrentRecord();
    PlayerRangedAtt* att = playerRangedAtt.Get();
    if (!r || !att) return;
    att->attackSize = r->attackSize;
    att->damageMultiplier = r->damageMultiplier;
    att->normalAttackInterval = r->attackInterval;
    att->enemyPassLimit = r->enemyPassLimit;
    att->extraAttackAmount = r->extraAttackAmount;
    att->projectileSpeed = r->projectileSpeed;
    // Side spawn points carry their own scale, so the size has to reach them too; empty slots are
    // skipped.
    for (const auto& point : att->extraProjectileSpawnPositions)
        if (engine::GameObject* go = point.Get()) go->transform().SetLocalScale({r->attackSize, r->attackSize, 1});
}

}  // namespace game
