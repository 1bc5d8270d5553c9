#include "game/data/game_data.hpp"

#include "engine/core/world.hpp"
#include "engine/platform/platform.hpp"

namespace game {

GameData& GameData::Of(engine::World& world) {
    if (GameData* data = world.Module<GameData>()) return *data;
    return *world.AddModule(std::make_unique<GameData>());
}

PlayerBaseStats& GameData::stats() {
    if (!stats_) stats_.emplace(PlayerBaseStats::FromAuthored(engine::platform::AssetsDir() / "stats.json"));
    return *stats_;
}

}  // namespace game
