#pragma once
// What every skill family has in common: the authored name key, icon, kind, element and level records,
// the runtime level, and the usual answers to ISkill. A family derives as
//   class X : public LeveledSkill<X, XLevelData>              (records in `skillLevels`, from `initialSkillLevel`)
//   class Y : public LeveledSkill<Y, YLevelData, SkillType::SUMMON>
// and overrides only where it departs. The usual rules:
//   - writing the level keeps it inside 1 ... records;
//   - ActivateSkill writes the starting level and applies its record (ApplySkillLevelData);
//   - UpgradeSkill, below the last record, writes the next level and applies its record;
//   - IsMaxLevel: the level reached the last record; IsNextLevelMax: the next level is maxSkillLevel;
//   - the description keys are built from skillNameKey, "invalid_skill_level" outside the records.
// Where the records are authored and which level activation gives is the Table: SkillLevelTable is
// the usual one; a family that always starts at level 1 or names its records otherwise brings its own
// (a struct with the records, `Records()` and `StartLevel()`).
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/runtime_only.hpp"
#include "engine/render/sprite.hpp"
#include "game/skills/i_skill.hpp"

namespace game {

// The usual records: `skillLevels`, and activation gives `initialSkillLevel`.
template <class Record>
struct SkillLevelTable {
    std::vector<Record> skillLevels;  // record i holds level i + 1
    int initialSkillLevel = 1;

    const std::vector<Record>& Records() const { return skillLevels; }
    int StartLevel() const { return initialSkillLevel; }
};

// Records in `skillLevels`, and activation always gives level 1.
template <class Record>
struct FirstLevelTable {
    std::vector<Record> skillLevels;  // record i holds level i + 1

    const std::vector<Record>& Records() const { return skillLevels; }
    int StartLevel() const { return 1; }
};

template <class Self, class Record, game::SkillType kDefaultSkillType = game::SkillType::ATTACK,
          class Table = SkillLevelTable<Record>>
class LeveledSkill : public engine::ComponentT<Self>, public ISkill, public Table {
public:
    static constexpr int maxSkillLevel = 10;

    std::string skillNameKey;
    engine::SpriteRef skillIcon;
    game::SkillType skillType = kDefaultSkillType;
    game::ElementType elementType = game::ElementType::Physical;  // cards and resonance; a hit's element is its hitbox's
    engine::RuntimeOnly<int> skillLevel;                          // 0 until the first activation

    // ISkill.
    int SkillLevel() const override { return skillLevel.value; }
    void SetSkillLevel(int level) override { skillLevel = ClampSkillLevel(level, RecordCount()); }
    std::string SkillNameKey() const override { return skillNameKey; }
    std::string SkillDescriptionKey() const override { return CurrentDescriptionKey(skillNameKey, skillLevel.value); }
    engine::SpriteRef SkillIcon() const override { return skillIcon; }
    game::SkillType SkillType() const override { return skillType; }
    game::ElementType ElementType() const override { return elementType; }
    void ActivateSkill() override {
        SetSkillLevel(this->StartLevel());
        ApplySkillLevelData();
    }
    void UpgradeSkill() override {
        if (skillLevel.value >= RecordCount()) return;
        SetSkillLevel(skillLevel.value + 1);
        ApplySkillLevelData();
    }
    bool IsMaxLevel() const override { return skillLevel.value >= RecordCount(); }
    bool IsNextLevelMax() const override { return skillLevel.value + 1 >= maxSkillLevel; }
    std::string GetDescriptionForLevel(int level) const override {
        return DescriptionKeyForLevel(skillNameKey, level, RecordCount());
    }
    std::string GetSkillEquippedDescriptionForLevel(int level) const override {
        return EquippedDescriptionKeyForLevel(skillNameKey, level, RecordCount());
    }

    // Puts the current level's record into effect on whatever the skill drives; nothing by default.
    virtual void ApplySkillLevelData() {}

protected:
    int RecordCount() const { return static_cast<int>(this->Records().size()); }
    // The current level's record, or null before the first activation (or with no records).
    const Record* CurrentRecord() const {
        const int i = skillLevel.value - 1;
        if (i < 0 || i >= RecordCount()) return nullptr;
        return &this->Records()[static_cast<size_t>(i)];
    }
    // The record of the level kept inside 1 ... records (the first before activation); null with no records.
    const Record* ClampedRecord() const {
        if (this->Records().empty()) return nullptr;
        return &this->Records()[static_cast<size_t>(ClampSkillLevel(skillLevel.value, RecordCount()) - 1)];
    }
};

}  // namespace game
