#pragma once
// The title screen over the lobby: the game's name, the column of title buttons (desktop) or the
// compact button column (phones), and the settings, credits and contact panels. The upgrade shop and
// the character panel are the lobby's own; their buttons appear when the lobby hands them over.
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"

namespace game {
class StartSceneUIBehaviour;
}

namespace content {

struct TitlePanels {
    engine::GameObject* powerUpPanel = nullptr;
    engine::GameObject* characterPanel = nullptr;
};

game::StartSceneUIBehaviour* BuildTitleScreen(engine::World& w, const TitlePanels& lobbyPanels = {});

}  // namespace content
