#pragma once
// The game's object layers, registered on a world before anything is built in it.
#include "engine/core/world.hpp"

namespace content {

// Adds the game's layer names in their fixed order after the engine's "Default" (layer 0):
// "Player", "InvinciblePlayer", "Enemy", "AttFromPlayer", "UI". Calling it again changes nothing.
void RegisterLayers(engine::World& world);

}  // namespace content
