#pragma once
// What the two normal-attack strengthen skills share: a skill with no hit of its own whose level
// records each hold the attack's complete numbers for that level. Activation writes level 1 into the
// attack, each upgrade the next record, and at the last record nothing changes. There is no cap other
// than the number of records (the card shows "Lv.MAX" from the level before the last).
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/render/sprite.hpp"
#include "game/skills/i_skill.hpp"

namespace game {

template <class LevelData>
class StrengthenSkill : public engine::Component, public ISkill {
public:
    int skillLevel = 0;
    std::string skillNameKey;
    engine::SpriteRef skillIcon;
    game::SkillType skillType = game::SkillType::ATTACK;
    game::ElementType elementType = game::ElementType::Physical;
    std::vector<LevelData> levels;  // record i holds level i + 1

    int SkillLevel() const override { return skillLevel; }
    void SetSkillLevel(int level) override { skillLevel = ClampSkillLevel(level, Records()); }
    std::string SkillNameKey() const override { return skillNameKey; }
    std::string SkillDescriptionKey() const override { return CurrentDescriptionKey(skillNameKey, skillLevel); }
    engine::SpriteRef SkillIcon() const override { return skillIcon; }
    game::SkillType SkillType() const override { return skillType; }
    game::ElementType ElementType() const override { return elementType; }

    void ActivateSkill() override {
        SetSkillLevel(1);
        ApplyLevelData();
    }
    void UpgradeSkill() override {
        if (skillLevel >= Records()) return;
        SetSkillLevel(skillLevel + 1);
        ApplyLevelData();
    }
    bool IsMaxLevel() const override { return skillLevel >= Records(); }
    bool IsNextLevelMax() const override { return skillLevel + 1 >= Records(); }
    std::string GetDescriptionForLevel(int level) const override {
        return DescriptionKeyForLevel(skillNameKey, level, Records());
    }
    std::string GetSkillEquippedDescriptionForLevel(int level) const override {
        return EquippedDescriptionKeyForLevel(skillNameKey, level, Records());
    }

    // Writes the current level's record into the attack.
    virtual void ApplyLevelData() = 0;

protected:
    int Records() const { return static_cast<int>(levels.size()); }
    // The record of the current level, or null before the first activation or without records.
    const LevelData* CurrentRecord() const {
        if (skillLevel < 1 || skillLevel > Records()) return nullptr;
        return &levels[static_cast<size_t>(skillLevel - 1)];
    }
};

}  // namespace game
