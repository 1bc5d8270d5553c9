#pragma once
// The lightning-flower field skill: every cooldown it plants a copy of the field template where the
// skill object stands and hands it the level's size, strike multiplier, target limit and life time.
// Each field then lives on its own (ThornsparkSkillBehaviour).
#include "engine/core/object.hpp"
#include "game/skills/autocast/thornspark_level_data.hpp"
#include "game/skills/autocast/timed_cast_skill.hpp"

namespace game {

class MirelThornsparkAutoCastSkill : public TimedCastSkill<MirelThornsparkAutoCastSkill, ThornsparkLevelData> {
public:
    engine::Ref<engine::GameObject> thornsparkPrefab;  // carries ThornsparkSkillBehaviour

    void AutoCast() override;
};

}  // namespace game
