#pragma once
// The skill choice panel (level-up and chest). Its cards arrive with the skills; until then the run
// manager opens it only when a skill is on offer, which needs skills to exist.
#include "engine/core/component.hpp"

namespace game {

class SkillSelectionPanel : public engine::ComponentT<SkillSelectionPanel> {
public:
    // Deals random distinct skills of the offer pool onto the cards.
    void ShowRandomSkills() {}
};

}  // namespace game
