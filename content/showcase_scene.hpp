#pragma once
// A small scene drawn only with our own sprite art: a meadow of tiles, trees and rocks, heroes and
// monsters of distinct silhouettes, a glowing gem and a lightning chain. It stands in for the stage
// until the game's scenes exist, and the window test photographs it.
#include "engine/core/world.hpp"

namespace content {

void BuildShowcaseScene(engine::World& world, bool night);

}  // namespace content
