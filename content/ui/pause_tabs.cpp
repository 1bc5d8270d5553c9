/*
 * Builds the pause panel's tab row and the three pages behind it, then returns the pages for the
 * caller to fill. BuildPauseTabs creates the pages first, since each tab entry needs its page's
 * pointer, and registers button, page and mark together in the switch manager. FitOnPage is for a
 * panel placed inside such a page and uses the same layout constants as the tab row.
 */
#include "content/ui/pause_tabs.hpp"

#include <algorithm>
#include <string>

#include "content/ui/localize.hpp"
#include "content/ui/ui_kit.hpp"
#include "engine/audio/audio_bank.hpp"
#include "game/menus/button_hover.hpp"
#include "game/menus/pause_menu_switch_manager.hpp"

namespace content {
namespace {
using engine::Color;
using engine::GameObject;
namespace pal = ui::palette;

constexpr float kTabWidth = 300;
constexpr float kTabHeight = 68;
constexpr float kTabGap = 24;
}  // namespace

// The page area is 1180 by 750: the box less 60 in width, and less 226 above and 24 below in
// height. Its centre lies 601 under the box's top, so 101 under the box's centre. A 1475 by 750
// panel gets scale 0.8, and a smaller one stays at 1. The rect keeps its size, so only the scale
// shrinks it.
void FitOnPage(GameObject* pagePanel) {
    auto* rect = pagePanel->GetComponent<engine::RectTransform>();
    if (!rect) return;
    const engine::Vec2 size = rect->sizeDelta;
    const engine::Vec2 area{kPauseBoxSize.x - 60, kPauseBoxSize.y - kPausePagesTop - 24};
    float scale = std::min({1.f, area.x / size.x, area.y / size.y});
    rect->Place(ui::kCenter, {0, -(kPausePagesTop + area.y / 2) + kPauseBoxSize.y / 2}, size);
    pagePanel->transform().SetLocalScale({scale, scale, 1});
}

PauseTabs BuildPauseTabs(GameObject* panel, GameObject* box) {
    PauseTabs out;
    auto* manager = panel->AddComponent<game::PauseMenuSwitchManager>();
    manager->buttonSwitchSound = engine::AudioBank::Default().Get("buttonSwitchSound");
    out.manager = manager;

    out.runPage = ui::Fill(box, "RunPage");
    out.skillsPage = ui::Fill(box, "SkillsPage");
    GameObject* settingsHolder = ui::Fill(box, "SettingsTabPage");
    out.settings = BuildSettingsPage(settingsHolder, kPausePagesTop);
    manager->screenSizeConfig = out.settings.screenSizeConfig;

    struct Tab {
        const char* name;
        const char* key;
        GameObject* page;
    };
    const Tab tabs[] = {{"RunTab", "Pause-TabRun", out.runPage},
                        {"SkillsTab", "Pause-TabSkills", out.skillsPage},
                        {"SettingsTab", "Pause-TabSettings", settingsHolder}};
    // Starts one step left of centre, so the three tabs sit at -324, 0 and 324.
    float x = -(kTabWidth + kTabGap);
    for (const Tab& t : tabs) {
        engine::Button* button = ui::TextButton(box, t.name, ui::kTop, {x, -kPauseTabsTop}, {kTabWidth, kTabHeight}, "", 34);
        engine::Label* label = button->gameObject()->FindChild("Label")->GetComponent<engine::Label>();
        Localize(label, t.key);
        // The selected tab is marked by a bright bar under it.
        engine::Image* mark = ui::Panel(button->gameObject(), "SelectMark", ui::kBottom, {0, -14}, {kTabWidth - 40, 8},
                                        pal::kGold, ui::BarSprite());
        mark->raycastTarget = false;
        manager->pairs.push_back({button, t.page, mark->gameObject()});
        x += kTabWidth + kTabGap;
    }
    // A rule between the tabs and the pages.
    ui::Panel(box, "TabRule", ui::kTop, {0, -(kPausePagesTop - 18)}, {1080, 3},
              pal::kPanelEdge.WithAlpha(0.5f))
        ->raycastTarget = false;
    return out;
}

}  // namespace content
