#pragma once
// The exploding decoy skill: every cooldown it sets down a copy of the decoy template where the skill
// object stands and hands it the level's size, explosion multiplier, hit points and life time. Each
// decoy then lives on its own (TauntSummon); several coexist when the cooldown is shorter than a life.
#include "engine/core/object.hpp"
#include "game/skills/autocast/bramblejack_level_data.hpp"
#include "game/skills/autocast/timed_cast_skill.hpp"

namespace game {

class TaviaBramblejackAutoCastSkill : public TimedCastSkill<TaviaBramblejackAutoCastSkill, BramblejackLevelData> {
public:
    engine::Ref<engine::GameObject> bramblejackPrefab;  // carries TauntSummon

    void AutoCast() override;
};

}  // namespace game
