#include "game/data/game_data.hpp"

#include "engine/core/world.hpp"
#include "engine/platform/platform.hpp"
#include "game/progress/usable_stat_warnings.hpp"

namespace game {

namespace {
// The stats (game/progress, below this folder) keep their warn-once flags here, one set per world.
[[maybe_unused]] const bool kStatWarningsHandedDown = [] {
    UsableStatWarnings::SetLookup(
        []() -> UsableStatWarnings& { return GameData::Of(engine::world()).Keep<UsableStatWarnings>(); });
    return true;
}();
}  // namespace

GameData& GameData::Of(engine::World& world) {
    if (GameData* data = world.Module<GameData>()) return *data;
    return *world.AddModule(std::make_unique<GameData>());
}

PlayerBaseStats& GameData::stats() {
    if (!stats_) stats_.emplace(PlayerBaseStats::FromAuthored(engine::platform::AssetsDir() / "stats.json"));
    return *stats_;
}

}  // namespace game
