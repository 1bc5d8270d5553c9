#pragma once
// The timed-cast pattern that every auto-cast skill follows: once its object is switched on (owned),
// the skill casts on its first frame and then on the first frame at or after each cooldown of the
// current level's record, on scaled game time (so nothing is cast while the game is paused and the
// wait goes on where it stopped). At most one cast per frame; a late frame shifts the later casts.
// An upgrade only raises the level: the next cast reads its record, and the wait after it.
//
// Record must have a `cooldown`. Each family derives as `class X : public TimedCastSkill<X, XLevelData>`
// and implements AutoCast.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime_only.hpp"
#include "engine/core/time.hpp"
#include "game/skills/i_skill.hpp"
#include "game/skills/skill_log.hpp"

namespace game {

template <class Self, class Record>
class TimedCastSkill : public engine::ComponentT<Self>, public ISkill {
public:
    static constexpr int maxSkillLevel = 10;

    std::string skillNameKey;
    engine::SpriteRef skillIcon;
    game::SkillType skillType = game::SkillType::AUTOCAST;
    game::ElementType elementType = game::ElementType::Physical;  // cards and resonance
    std::vector<Record> skillLevels;
    int initialSkillLevel = 1;
    engine::RuntimeOnly<int> skillLevel;
    engine::RuntimeOnly<float> nextAutoCastTime;  // scaled game time of the next cast

    // ISkill.
    int SkillLevel() const override { return skillLevel.value; }
    void SetSkillLevel(int level) override { skillLevel = ClampSkillLevel(level, RecordCount()); }
    std::string SkillNameKey() const override { return skillNameKey; }
    std::string SkillDescriptionKey() const override { return CurrentDescriptionKey(skillNameKey, skillLevel.value); }
    engine::SpriteRef SkillIcon() const override { return skillIcon; }
    game::SkillType SkillType() const override { return skillType; }
    game::ElementType ElementType() const override { return elementType; }
    // The level from initialSkillLevel, and a cast due at once.
    void ActivateSkill() override {
        SetSkillLevel(initialSkillLevel);
        nextAutoCastTime = engine::Time::time();
    }
    void UpgradeSkill() override {
        if (skillLevel.value < RecordCount()) SetSkillLevel(skillLevel.value + 1);
    }
    bool IsMaxLevel() const override { return skillLevel.value >= RecordCount(); }
    bool IsNextLevelMax() const override { return skillLevel.value + 1 >= maxSkillLevel; }
    std::string GetDescriptionForLevel(int level) const override {
        return DescriptionKeyForLevel(skillNameKey, level, RecordCount());
    }
    std::string GetSkillEquippedDescriptionForLevel(int level) const override {
        return EquippedDescriptionKeyForLevel(skillNameKey, level, RecordCount());
    }

    // A skill picked at level-up is activated by the pick and again here; both give the same state.
    void Start() override {
        SetSkillLevel(initialSkillLevel);
        ActivateSkill();
        AfterStart();
    }
    void Update() override {
        if (engine::Time::time() < nextAutoCastTime.value) return;
        AutoCast();
        nextAutoCastTime = engine::Time::time() + CurrentRecord().cooldown;
        if (SkillLogEnabled())
            engine::log::Info(skillNameKey + " casts at " + std::to_string(engine::Time::time()) + " s.");
    }

    // One cast with the current level's record.
    virtual void AutoCast() = 0;

    // The current level's record (the first before activation). Tables are never empty.
    const Record& CurrentRecord() const {
        return skillLevels[static_cast<size_t>(ClampSkillLevel(skillLevel.value, RecordCount()) - 1)];
    }

protected:
    // Runs at the end of the first frame (the general form's empty record step).
    virtual void AfterStart() {}
    int RecordCount() const { return static_cast<int>(skillLevels.size()); }
};

}  // namespace game
