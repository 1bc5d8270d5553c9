#include "content/templates/game_templates.hpp"

#include <unordered_map>

#include "content/templates/characters.hpp"
#include "content/templates/pop_up_templates.hpp"

namespace content {

const GameTemplates& Templates(engine::World& world) {
    // Templates live as long as their world; a fresh world (a test's) finds the old handles empty.
    static GameTemplates templates;
    if (templates.characters.empty() || !templates.characters.front()) {
        templates = GameTemplates{};
        for (engine::GameObject* c : BuildCharacterTemplates(world)) templates.characters.emplace_back(c);
        templates.healPopUp = BuildHealPopUpTemplate(world);
        templates.damagePopUp = BuildDamagePopUpTemplate(world);
        templates.interactionPopUp = BuildElementInteractionPopUpTemplate(world);
    }
    return templates;
}

}  // namespace content
