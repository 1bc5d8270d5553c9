#pragma once
// The settings page: the three volume sliders, the display-mode block (desktop only) and the language
// dropdown. The same page is built into the title's settings panel and into a tab of the pause panel.
#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"

namespace game {
class VolumeManager;
class ScreenSizeManager;
}  // namespace game

namespace content {

struct SettingsPage {
    engine::GameObject* root = nullptr;              // the page, stretched over its parent
    engine::GameObject* screenSizeConfig = nullptr;  // the display-mode block
    game::VolumeManager* volumes = nullptr;
    game::ScreenSizeManager* screenSize = nullptr;
};

// Builds the page over the whole of parent; the rows start `top` canvas units below its top edge.
SettingsPage BuildSettingsPage(engine::GameObject* parent, float top = 0.f);

}  // namespace content
