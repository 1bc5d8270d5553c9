#pragma once
// The run as the skill choice, the equipped-skill page and the resonance count see it: the pool the
// choices are drawn from, the owned skills, the pick, the resonance numbers, the stats and the run
// bonuses. The run manager (game/run, above this folder) implements it and hands down the lookup of
// the current run once, so no skill includes it.
#include <vector>

#include "engine/core/object.hpp"

namespace game {

class ISkill;
class PlayerBaseStats;
class SkillSelectionPanel;
struct ElementResonanceTuning;
struct RunBonuses;

class ISkillRun {
public:
    virtual ~ISkillRun() = default;

    // Skills a choice may still offer (owned ones below their top level, and unowned ones).
    virtual std::vector<engine::Ref<ISkill>>& AvailableSkills() = 0;
    virtual const std::vector<engine::Ref<ISkill>>& OwnedSkills() const = 0;
    // The confirmed pick, from the panel that offered it.
    virtual void OnSkillSelected(ISkill* selectedSkill, SkillSelectionPanel* fromPanel) = 0;
    virtual const ElementResonanceTuning& ResonanceTuning() const = 0;
    // The stats the run was given; null for the shared ones.
    virtual PlayerBaseStats* RunStats() const = 0;
    virtual RunBonuses& Bonuses() = 0;

    // The current run; null outside one (no run manager).
    static ISkillRun* Current() { return lookup_ ? lookup_() : nullptr; }
    static void SetLookup(ISkillRun* (*lookup)()) { lookup_ = lookup; }

private:
    static inline ISkillRun* (*lookup_)() = nullptr;
};

}  // namespace game
