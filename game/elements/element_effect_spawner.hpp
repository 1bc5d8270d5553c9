#pragma once
// Takes an element effect (a reaction label, an effect attack, a chain line or a hit flash) from the
// stage's tag pool. Where no pool can hand one out (no pool manager, as in the lobby, or an unknown
// tag) it returns null and warns once per tag and world, so a crowd of reactions does not flood the log;
// the caller skips the effect and the reacting hit goes on as usual.
#include <string_view>

#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"

namespace game {

engine::GameObject* SpawnElementEffect(std::string_view tag, engine::Vec3 position);

// The player's level in the run, 1 when no run manager exists.
int CurrentRunLevel();

}  // namespace game
