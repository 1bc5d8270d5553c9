#pragma once
// The lobby hall as a new player meets it: a bounded room whose walls keep the character in the
// camera's fixed view, the upgrade bench at the left, the closed gate at the back, and the upgrade
// and character panels.
#include "content/ui/lobby_panels.hpp"
#include "engine/core/world.hpp"

namespace content {

LobbyPanels BuildLobbyRoom(engine::World& world);

}  // namespace content
