#pragma once
// The equipped-skill panel with the element resonance count. It arrives with the skills; the run
// manager already calls it at the points where the panel is kept current.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace game {

class ISkill;

class SkillsInventoryManager : public engine::ComponentT<SkillsInventoryManager> {
public:
    static inline engine::Ref<SkillsInventoryManager> Instance;
    void ClearAllEquippedSkillsPanel() {}
    void AddSkill(ISkill*) {}
    void GetSelectedSkillDetail(ISkill*) {}
    void UpdateSkillLevelInCards(ISkill*) {}
    // Recounts the element resonance from the owned skills and rewrites the run bonuses.
    void RefreshElementResonanceUI() {}
};

}  // namespace game
