#pragma once
// The two scenes of the build list: the lobby "00_Start" (index 0) and the stage "Stage01" (index 1).
#include "engine/core/world.hpp"

namespace content {

inline constexpr const char* kLobbyScene = "00_Start";
inline constexpr const char* kStageScene = "Stage01";

void BuildLobbyScene(engine::World& world);
void BuildStageScene(engine::World& world);

}  // namespace content
