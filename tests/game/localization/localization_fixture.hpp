#pragma once
// A localization manager made as the scenes make it: inactive while its stats and a handler that counts
// its language changes go in, then switched on, since it sets itself up on activation.
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "game/localization/localization_manager.hpp"
#include "game/progress/player_base_stats.hpp"

namespace test {

inline game::LocalizationManager* MakeLocalizationManager(engine::World& world, game::PlayerBaseStats& stats,
                                                          int& changed, const std::string& name = "Localization") {
    engine::GameObject* go = world.CreateObject(name);
    go->SetActive(false);
    auto* m = go->AddComponent<game::LocalizationManager>();
    m->PBS = &stats;
    m->OnLanguageChanged.Subscribe([&changed] { ++changed; });
    go->SetActive(true);
    return m;
}

}  // namespace test
