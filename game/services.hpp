#pragma once
// The services that components reach without a reference of their own, each through one accessor so
// the fallback is written once: the world's game data (the player's stats, the data tables, the
// warn-once flags) and the current language's texts.
#include <string>

#include "engine/core/world.hpp"
#include "game/data/game_data.hpp"
#include "game/localization/localization_manager.hpp"
#include "game/progress/player_base_stats.hpp"

namespace game {

// The current world's game data (game/data/game_data.hpp); one is added to a bare world on the first ask.
inline GameData& Data() { return GameData::Of(engine::world()); }

// The current world's stats: assets/stats.json as first asked, then the save, the shop and the run.
inline PlayerBaseStats& SharedStats() { return Data().stats(); }

// The stats a component was given (its authored PBS member), else the world's shared stats.
inline PlayerBaseStats& StatsOr(PlayerBaseStats* given) { return given ? *given : SharedStats(); }

// The key's text in the current language; the key itself while no localization manager is up (a bare
// test scene), so a label never goes blank.
inline std::string Localized(const std::string& key) {
    const LocalizationManager* loc = LocalizationManager::Instance.Get();
    return loc ? loc->GetLocalizedValue(key) : key;
}

}  // namespace game
