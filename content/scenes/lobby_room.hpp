#pragma once
// The lobby hall as a new player meets it: a bounded room whose walls keep the character in the
// camera's fixed view, the upgrade bench at the left, the closed gate at the back, and the upgrade
// and character panels.
#include "content/ui/lobby_panels.hpp"
#include "engine/core/world.hpp"

namespace game {
class StartSceneUIBehaviour;
}

namespace content {

LobbyPanels BuildLobbyRoom(engine::World& world);

// The panels' close buttons call the title screen's close operations (hide the panel, restart time,
// click). Without a title screen they hide their panel and restart time themselves.
void ConnectLobbyToTitle(const LobbyPanels& panels, game::StartSceneUIBehaviour* title);

}  // namespace content
