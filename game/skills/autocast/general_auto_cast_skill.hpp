#pragma once
// A skill that, once owned, creates a fresh copy of its area template every cooldown: on the player
// (as the player's child, moving and scaling with it) when shouldFollowPlayer, else where the skill
// object stands. Each copy gets the level's size, and its heal area (if it has one) the level's damage
// multiplier and heal. The skill keeps no list of the areas it made.
#include "engine/core/object.hpp"
#include "game/skills/autocast/auto_cast_level_data.hpp"
#include "game/skills/autocast/timed_cast_skill.hpp"

namespace game {

class GeneralAutoCastSkill : public TimedCastSkill<GeneralAutoCastSkill, AutoCastLevelData> {
public:
    bool shouldFollowPlayer = false;
    engine::Ref<engine::GameObject> autoCastObjectPrefab;  // normally carrying AutoCastWithHealSkill

    void AutoCast() override;

protected:
    void AfterStart() override { ApplySkillLevelData(); }
};

}  // namespace game
