#pragma once
// The element effects' pools of the stage: the swirl, overload and superconduct areas, the lightning
// chain's lines and hit flashes, each made up front in the size assets/elements.json gives.
#include "engine/core/world.hpp"
#include "game/pooling/pool_manager.hpp"

namespace content {

// Appends the five pools to the stage's pool manager (before it wakes).
void AddStageEffectPools(engine::World& world, game::PoolManager& pools);

}  // namespace content
