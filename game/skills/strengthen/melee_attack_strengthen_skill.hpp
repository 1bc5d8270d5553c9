#pragma once
// The melee characters' strengthen skill: each level sets the slash group's size, the main slash's
// damage multiplier (the extra slashes get 0.6 of it), the attack interval and the number of extra
// slashes of the character's PlayerMeleeAtt.
#include <string>

#include "engine/core/object.hpp"
#include "game/skills/strengthen/strengthen_skill.hpp"

namespace game {

class PlayerMeleeAtt;
class SlashActivation;

struct MeleeAttackLevelData {
    std::string description;  // the authors' note on the level; not read by the game
    float attackSize = 1;     // x and y scale of the slash group
    float damageMultiplier = 1;
    float attackInterval = 1;
    int extraAttackAmount = 0;
};

class MeleeAttackStrengthenSkill : public StrengthenSkill<MeleeAttackStrengthenSkill, MeleeAttackLevelData> {
public:
    static constexpr float kExtraSlashFactor = 0.6f;

    engine::Ref<PlayerMeleeAtt> playerMeleeAtt;
    engine::Ref<SlashActivation> slashActivation;

    void ApplyLevelData() override;
};

}  // namespace game
