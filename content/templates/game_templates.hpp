#pragma once
// Every template the scenes use, built once per world (templates outlive scene loads).
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"

namespace content {

struct GameTemplates {
    std::vector<engine::Ref<engine::GameObject>> characters;  // roster order
    engine::Ref<engine::GameObject> healPopUp;
    engine::Ref<engine::GameObject> damagePopUp;
    engine::Ref<engine::GameObject> interactionPopUp;
};

const GameTemplates& Templates(engine::World& world);

}  // namespace content
