#pragma once
// The run manager's persistent tree: the GameManager with its heads-up display, pause and settlement
// panels, loading screen and run-end entrance. It is authored in the lobby scene; the first copy
// survives every scene load and later copies destroy themselves.
#include <filesystem>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"

namespace content {

struct RunManagerTemplates {
    std::vector<engine::Ref<engine::GameObject>> characters;  // roster order
    engine::Ref<engine::GameObject> healPopUp;
};

// The run's authored numbers (run.json): its length and where the run-end entrance shows.
struct RunTuning {
    float gameDuration = 900;
    engine::Vec2 entranceOffsetFromCharacter{2.5f, -1.5f};
};
// A missing or damaged file, or a bad value, is logged and keeps the built-in numbers.
RunTuning LoadRunTuning(const std::filesystem::path& path);

engine::GameObject* BuildRunManager(engine::World& world, const RunManagerTemplates& templates);

}  // namespace content
