#pragma once
// The stage's drop pools: a DropPoolManager with a working set of gems, coins and super magnets made
// up front, so a crowd's deaths take copies rather than make them.
#include "engine/core/world.hpp"

namespace content {

void BuildStageDrops(engine::World& world);

}  // namespace content
