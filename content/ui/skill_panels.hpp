#pragma once
// The skill screens of a run, built into the run manager's persistent tree:
//   - the two choice panels (level-up and chest): a screen canvas above the heads-up display and below
//     the settlement, whose full-screen dim takes every click, with three card slots, the re-roll
//     button with its price and the confirm button; the card template flips in and shows the skill's
//     name, kind, icon, next level and description on its element's background;
//   - the equipped-skill page of the pause panel: the card grid in a scroll view, the detail view, the
//     eight stat texts and the element resonance block with its seven information pages.
#include "engine/core/game_object.hpp"
#include "game/run/game_manager.hpp"

namespace content {

void BuildSkillChoicePanels(game::GameManager& gm, engine::GameObject* root);
// The equipped-skill page as a child of the pause panel's canvas; its SkillsInventoryManager sits on an
// always-active child of the run manager's root.
engine::GameObject* BuildEquippedSkillsPage(engine::GameObject* pauseCanvas, engine::GameObject* root);

}  // namespace content
