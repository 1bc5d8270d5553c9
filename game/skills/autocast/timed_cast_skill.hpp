#pragma once
// The timed-cast pattern that every auto-cast skill follows: once its object is switched on (owned),
// the skill casts on its first frame and then on the first frame at or after each cooldown of the
// current level's record, on scaled game time (so nothing is cast while the game is paused and the
// wait goes on where it stopped). At most one cast per frame; a late frame shifts the later casts.
// An upgrade only raises the level: the next cast reads its record, and the wait after it.
//
// Record must have a `cooldown`. The authored fields and the level rules are LeveledSkill's; applying a
// record does nothing (each cast reads the current one). Each family derives as
// `class X : public TimedCastSkill<X, XLevelData>` and implements AutoCast.
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/runtime_only.hpp"
#include "engine/core/time.hpp"
#include "game/skills/leveled_skill.hpp"
#include "game/skills/skill_log.hpp"

namespace game {

template <class Self, class Record>
class TimedCastSkill : public LeveledSkill<Self, Record, game::SkillType::AUTOCAST> {
public:
    engine::RuntimeOnly<float> nextAutoCastTime;  // scaled game time of the next cast

    // The level from initialSkillLevel, and a cast due at once.
    void ActivateSkill() override {
        LeveledSkill<Self, Record, game::SkillType::AUTOCAST>::ActivateSkill();
        nextAutoCastTime = engine::Time::time();
    }

    // A skill picked at level-up is activated by the pick and again here; both give the same state.
    void Start() override {
        this->SetSkillLevel(this->initialSkillLevel);
        ActivateSkill();
        AfterStart();
    }
    void Update() override {
        // Without a record there is no cooldown to wait out, so the skill stays idle rather than read
        // past its table; the loaders never leave a table empty, so this is a broken template.
        if (this->Records().empty()) {
            if (!warnedNoRecords_.value)
                engine::log::Warning(this->skillNameKey + " has no level records; it never casts.");
            warnedNoRecords_ = true;
            return;
        }
        if (engine::Time::time() < nextAutoCastTime.value) return;
        AutoCast();
        nextAutoCastTime = engine::Time::time() + CastRecord().cooldown;
        if (SkillLogEnabled())
            engine::log::Info(this->skillNameKey + " casts at " + std::to_string(engine::Time::time()) + " s.");
    }

    // One cast with the current level's record.
    virtual void AutoCast() = 0;

    // The record a cast reads: the current level's (the first before activation); a plain record for a
    // table without any, so a cast called directly still reads something that exists.
    const Record& CastRecord() const {
        static const Record kPlain{};
        const Record* r = this->ClampedRecord();
        return r ? *r : kPlain;
    }

protected:
    // Runs at the end of the first frame (the general form's empty record step).
    virtual void AfterStart() {}

private:
    engine::RuntimeOnly<bool> warnedNoRecords_;
};

}  // namespace game
