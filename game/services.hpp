#pragma once
// The process-wide services that components reach without a reference of their own, each through one
// accessor so the fallback is written once: the player's stats and the current language's texts.
#include <string>

#include "game/localization/localization_manager.hpp"
#include "game/progress/player_base_stats.hpp"

namespace game {

// The stats a component was given (its authored PBS member), else the process's shared stats.
inline PlayerBaseStats& StatsOr(PlayerBaseStats* given) { return given ? *given : PlayerBaseStats::Shared(); }

// The key's text in the current language; the key itself while no localization manager is up (a bare
// test scene), so a label never goes blank.
inline std::string Localized(const std::string& key) {
    const LocalizationManager* loc = LocalizationManager::Instance.Get();
    return loc ? loc->GetLocalizedValue(key) : key;
}

}  // namespace game
