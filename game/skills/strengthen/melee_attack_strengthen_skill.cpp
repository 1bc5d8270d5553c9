/*
 * Writes the current level's record into the character's melee attack: size, interval and extra
 * count go to PlayerMeleeAtt, damage to SlashActivation and the hitboxes of its extra slashes.
 */
#include "game/skills/strengthen/melee_attack_strengthen_skill.hpp"

#include "engine/core/game_object.hpp"
#include "game/player/attack/general_attack_from_player.hpp"
#include "game/player/attack/player_melee_att.hpp"
#include "game/player/attack/slash_activation.hpp"

namespace game {

void MeleeAttackStrengthenSkill::ApplyLevelData() {
    const MeleeAttackLevelData* r = CurrentRecord();
    // Without a record the attack keeps the numbers it has.
    if (!r) return;
    // Every value replaces the attack's: a record is the attack's whole set of numbers for its level.
    if (PlayerMeleeAtt* att = playerMeleeAtt.Get()) {
        if (engine::GameObject* group = att->attacksGroup.Get())
            group->transform().SetLocalScale({r->attackSize, r->attackSize, 1});
        att->normalAttackInterval = r->attackInterval;
        att->extraAttackAmount = r->extraAttackAmount;
    }
    if (SlashActivation* slash = slashActivation.Get()) {
        slash->damageMultiplier = r->damageMultiplier;
        // Worked out from the record, not from the hitbox's old value, so applying a level again
        // does not compound: a multiplier of 2 gives 1.2 each time.
        for (const auto& extra : slash->extraAttacks)
            if (engine::GameObject* go = extra.Get())
                if (auto* hitbox = go->GetComponent<GeneralAttackFromPlayer>())
                    hitbox->damageMultiplier = kExtraSlashFactor * r->damageMultiplier;
    }
}

}  // namespace game
