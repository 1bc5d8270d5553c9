#pragma once
// A smaller, older form of the element resonance recount (two Fyrel skills: +20 % of base attack; two
// Glacil skills: +0.1 resistance). Nothing in the game calls it: the resonance that counts is the
// equipped-skill panel's recount (SkillsInventoryManager).
#include <array>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/runtime_only.hpp"

namespace game {

class ISkillRun;

class SkillElementResonanceManager : public engine::ComponentT<SkillElementResonanceManager> {
public:
    engine::RuntimeOnly<engine::Ref<ISkillRun>> gameManager;  // taken from the run manager at creation

    void Awake() override;
    void UpdateElementResonances();
    void ApplyResonanceEffects(const std::array<int, 9>& counts);
};

}  // namespace game
