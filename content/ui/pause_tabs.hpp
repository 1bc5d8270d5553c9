#pragma once
// The pause panel's tabs: the run page (continue, return to the title), the equipped-skill page and the
// settings page, switched by a row of tab buttons under the panel's title.
#include "content/ui/settings_panel.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"

namespace game {
class PauseMenuSwitchManager;
}

namespace content {

struct PauseTabs {
    game::PauseMenuSwitchManager* manager = nullptr;
    engine::GameObject* runPage = nullptr;     // over the whole box: its buttons keep their places
    engine::GameObject* skillsPage = nullptr;  // the equipped-skill panel goes here
    SettingsPage settings;
};

// The box is the pause panel's content frame (its title at the top); the manager goes on the panel.
PauseTabs BuildPauseTabs(engine::GameObject* panel, engine::GameObject* box);

// The pause panel's box, where its tab row begins and where the pages below it begin, from the top.
inline constexpr engine::Vec2 kPauseBoxSize{1240, 1000};
inline constexpr float kPauseTabsTop = 122.f;
inline constexpr float kPausePagesTop = 226.f;

// Fits a page's own panel (built at any size) into the page area under the tabs, centred and scaled down
// when it is larger.
void FitOnPage(engine::GameObject* pagePanel);

}  // namespace content
