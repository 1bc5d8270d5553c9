#pragma once
// The five player characters, in roster order ("Isvel", "Kasrin", "Dorran", "Mirel", "Tavia"), built
// once per world as templates that the run manager copies.
#include <vector>

#include "engine/core/world.hpp"

namespace content {

std::vector<engine::GameObject*> BuildCharacterTemplates(engine::World& world);

}  // namespace content
