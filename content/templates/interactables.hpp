#pragma once
// The interactable objects, art and wiring: the lobby's upgrade bench (opens the given shop panel) and
// gate into a run with its opening animation and entrance sequence, and the stage's chests.
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include <string>

#include "game/combat/element_type.hpp"
#include "game/interactables/chest_type.hpp"
#include "engine/core/math.hpp"

namespace content {

engine::GameObject* BuildCraftBench(engine::World& world, engine::Vec3 at, engine::GameObject* powerUpPanel);
engine::GameObject* BuildTheGate(engine::World& world, engine::Vec3 at);

// The chest template of a kind, built once per world: instantiate it where the chest drops (the shielded
// ranged enemy's death). It bounces as it lands and opens when the player touches it.
// A shrine on the stage with its element, pool bar and hints.
engine::GameObject* BuildVelkstone(engine::World& world, const std::string& name, engine::Vec3 at, game::ElementType element);

// The character's resonance mark over its head (switched on by the first resonance).
void AddResonateHint(engine::World& world, engine::GameObject* character);

engine::Ref<engine::GameObject> ChestTemplate(engine::World& world, game::ChestType type = game::ChestType::Exquisite);

}  // namespace content
