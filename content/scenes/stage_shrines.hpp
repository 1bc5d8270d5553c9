#pragma once
// The stage's two shrines, apart from each other and of different elements: each heals from its own
// pool and lets the travellers resonate with its element.
#include "engine/core/world.hpp"

namespace content {

void BuildStageShrines(engine::World& world);

}  // namespace content
