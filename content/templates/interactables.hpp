#pragma once
// The lobby's interactable objects, art and wiring: the upgrade bench (opens the given shop panel) and
// the gate into a run with its opening animation and entrance sequence.
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/core/math.hpp"

namespace content {

engine::GameObject* BuildCraftBench(engine::World& world, engine::Vec3 at, engine::GameObject* powerUpPanel);
engine::GameObject* BuildTheGate(engine::World& world, engine::Vec3 at);

}  // namespace content
