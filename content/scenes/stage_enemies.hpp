#pragma once
// The stage's enemy side: the enemy pools (one per roster template), the wave spawner with its
// template lists, and the ring of spawn points just outside the view that follows the player.
#include "engine/core/world.hpp"

namespace content {

// Half the size of the rectangle the normal spawn points stand on, in world units: just outside a
// 16:9 view of half-height 5.625 (10 x 5.625), with room for the tallest enemy.
inline constexpr float kSpawnRingHalfWidth = 12.f;
inline constexpr float kSpawnRingHalfHeight = 7.5f;

void BuildStageEnemies(engine::World& world);

}  // namespace content
