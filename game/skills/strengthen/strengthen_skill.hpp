#pragma once
// What the two normal-attack strengthen skills share: a skill with no hit of its own whose level
// records each hold the attack's complete numbers for that level. Activation writes level 1 into the
// attack, each upgrade the next record, and at the last record nothing changes. There is no cap other
// than the number of records (the card shows "Lv.MAX" from the level before the last).
#include <vector>

#include "game/skills/leveled_skill.hpp"

namespace game {

// The strengthen skills' records: `levels`, and activation always gives level 1.
template <class LevelData>
struct StrengthenLevelTable {
    std::vector<LevelData> levels;  // record i holds level i + 1

    const std::vector<LevelData>& Records() const { return levels; }
    int StartLevel() const { return 1; }
};

template <class Self, class LevelData>
class StrengthenSkill
    : public LeveledSkill<Self, LevelData, game::SkillType::ATTACK, StrengthenLevelTable<LevelData>> {
public:
    // The cap is the last record: the card shows it from the level before.
    bool IsNextLevelMax() const override { return this->skillLevel.value + 1 >= this->RecordCount(); }

    // Writes the current level's record into the attack.
    void ApplySkillLevelData() override { ApplyLevelData(); }
    virtual void ApplyLevelData() = 0;
};

}  // namespace game
