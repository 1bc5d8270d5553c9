#pragma once
// The run manager's persistent tree: the GameManager with its heads-up display, pause and settlement
// panels, loading screen and run-end entrance. It is authored in the lobby scene; the first copy
// survives every scene load and later copies destroy themselves.
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"

namespace content {

struct RunManagerTemplates {
    std::vector<engine::Ref<engine::GameObject>> characters;  // roster order
    engine::Ref<engine::GameObject> healPopUp;
};

engine::GameObject* BuildRunManager(engine::World& world, const RunManagerTemplates& templates);

}  // namespace content
