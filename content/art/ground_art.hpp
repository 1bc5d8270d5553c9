#pragma once
// The floors of the two scenes, laid out of our own tiles: the lobby's stone courtyard and the stage's
// meadow, with a few props that stand in the sort order like everything else.
#include "engine/core/world.hpp"

namespace content {

void BuildLobbyGround(engine::World& world);
void BuildStageGround(engine::World& world);

}  // namespace content
