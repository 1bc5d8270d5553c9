#pragma once
// The loading screen's hints: a numbered hint (title and text) in the middle of the screen; a click
// anywhere on the screen shows the next one.
#include "engine/core/game_object.hpp"

namespace game {
class LoadingScreenHintManager;
}

namespace content {

// Adds the hint manager to the loading screen's canvas object, with its labels and the click area.
game::LoadingScreenHintManager* BuildLoadingHints(engine::GameObject* loadingScreen);

}  // namespace content
