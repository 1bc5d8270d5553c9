#include "content/templates/game_templates.hpp"

#include <unordered_map>

#include "content/templates/characters.hpp"
#include "content/templates/pop_up_templates.hpp"
#include "game/data/game_data.hpp"

namespace content {

const GameTemplates& Templates(engine::World& world) {
    // Kept by the world's game data: a fresh world (a test's) builds its own.
    GameTemplates& templates = game::GameData::Of(world).Keep<GameTemplates>();
    if (templates.characters.empty()) {
        for (engine::GameObject* c : BuildCharacterTemplates(world)) templates.characters.emplace_back(c);
        templates.healPopUp = BuildHealPopUpTemplate(world);
        templates.damagePopUp = BuildDamagePopUpTemplate(world);
        templates.interactionPopUp = BuildElementInteractionPopUpTemplate(world);
    }
    return templates;
}

}  // namespace content
