// The two settings pages of the real game, the title's and the pause panel's (which is kept between
// showings and scene loads): the display mode at launch, what a language switch may and may not do, what
// a page shows when it shows again, and a caption that names the window as it is.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/setup.hpp"
#include "engine/core/game_object.hpp"
#include "engine/platform/platform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/label.hpp"
#include "game/localization/language_drop_down.hpp"
#include "game/localization/localization_manager.hpp"
#include "game/menus/pause_menu_switch_manager.hpp"
#include "game/menus/screen_size_manager.hpp"
#include "game/menus/start_scene_ui_behaviour.hpp"
#include "game/progress/player_base_stats.hpp"
#include "game/run/game_manager.hpp"
#include "game/services.hpp"
#include "harness/harness.hpp"

namespace platform = engine::platform;
using engine::GameObject;
using game::LocalizationManager;
using game::PlayerBaseStats;
using platform::PixelSize;
using platform::Resolution;
using platform::WindowMode;

namespace {

struct Page {
    GameObject* panel = nullptr;  // what shows and hides the page
    engine::Dropdown* modes = nullptr;
    engine::Dropdown* languages = nullptr;
    std::string Caption() const { return modes->captionText->text(); }
};

class SettingsPages : public ::testing::Test {
protected:
    void SetUp() override {
        platform::OverrideDesktopSize(PixelSize{1920, 1080});
        platform::SetResolutionSetter([this](const Resolution& r) { applied.push_back(r); });
    }
    void TearDown() override {
        h.reset();
        platform::SetResolutionSetter(nullptr);
        platform::OverrideDesktopSize(std::nullopt);
        platform::OverridePlatformKind(std::nullopt);
    }
    // A launch of the game on a save that holds the given display mode and language.
    void Launch(int savedMode, const std::string& language = "English") {
        h.reset();
        h = std::make_unique<test::Harness>(test::HarnessOptions{.setup = content::InstallGame});
        PlayerBaseStats& stats = game::SharedStats();
        stats.displayModeIndex = savedMode;
        stats.currentLanguage = language;
        ASSERT_TRUE(stats.SaveStats());
        applied.clear();
        h->LoadScene(0);
    }
    static Page Of(GameObject* panel) {
        Page p;
        p.panel = panel;
        if (!panel) return p;
        if (auto* screen = panel->GetComponentInChildren<game::ScreenSizeManager>(true))
            p.modes = screen->displayModeDropdown.Get();
        if (auto* language = panel->GetComponentInChildren<game::LanguageDropDown>(true))
            p.languages = language->languageDropdown.Get();
        return p;
    }
    Page Title() {
        GameObject* title = h->Find("TitleScreen");
        auto* ui = title ? title->GetComponent<game::StartSceneUIBehaviour>() : nullptr;
        return Of(ui ? ui->settingPanel.Get() : nullptr);
    }
    Page Pause() { return Of(game::GameManager::instance ? game::GameManager::instance->pausePanel.Get() : nullptr); }
    // Shows a page as the player gets to it: the pause panel opens on its first tab, then the settings tab.
    void Show(const Page& p) {
        ASSERT_TRUE(p.panel && p.modes && p.languages);
        p.panel->SetActive(true);
        h->Step();
        if (auto* tabs = p.panel->GetComponent<game::PauseMenuSwitchManager>()) {
            tabs->pairs.back().button->Click();
            h->Step();
        }
    }
    void Hide(const Page& p) {
        p.panel->SetActive(false);
        h->Step();
    }
    LocalizationManager& Loc() const { return *LocalizationManager::Instance.Get(); }
    std::string Text(const std::string& key) const { return Loc().GetLocalizedValue(key); }
    nlohmann::json Saved() const {
        auto text = h->ReadDataFile("PlayerBaseStats.json");
        return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    }

    std::unique_ptr<test::Harness> h;
    std::vector<Resolution> applied;
};

TEST_F(SettingsPages, TheSavedModeIsAppliedAtLaunchBeforeTheFirstFrame) {
    struct Case {
        platform::PlatformKind kind;
        int saved;
        std::optional<Resolution> applied;
        int savedAfter;
    };
    for (const Case& c : {
             Case{platform::PlatformKind::Desktop, 7, Resolution{1024, 576, WindowMode::Windowed}, 7},
             Case{platform::PlatformKind::Desktop, 0, Resolution{1920, 1080, WindowMode::FullScreenWindow}, 0},
             // Never chosen: the first-start mode, saved.
             Case{platform::PlatformKind::Desktop, -1, Resolution{1600, 900, WindowMode::Windowed}, 4},
             Case{platform::PlatformKind::Desktop, 8, std::nullopt, 8},  // an edited save: nothing to apply
             Case{platform::PlatformKind::Android, 7, std::nullopt, 7},  // a phone has no window to size
         }) {
        SCOPED_TRACE("saved mode " + std::to_string(c.saved));
        platform::OverridePlatformKind(c.kind);
        Launch(c.saved);
        if (c.applied) EXPECT_EQ(applied, std::vector<Resolution>{*c.applied}) << "as the lobby is made";
        else EXPECT_TRUE(applied.empty());
        EXPECT_EQ(Saved()["displayModeIndex"], c.savedAfter);
    }
}

TEST_F(SettingsPages, ALanguageSwitchOnTheKeptPausePageLeavesTheLobbysChoiceAndTheWindowAlone) {
    Launch(6);
    h->Step(2);
    Page pause = Pause(), title = Title();
    Show(pause);  // an earlier run's pause page: it has seen mode 6
    Hide(pause);
    Show(title);
    title.modes->SetValue(7);  // the player's pick in the lobby
    ASSERT_EQ(applied.back(), (Resolution{1024, 576, WindowMode::Windowed}));
    ASSERT_EQ(Saved()["displayModeIndex"], 7);
    Hide(title);

    Show(pause);
    applied.clear();
    pause.languages->SetValue(1);
    h->Step();
    ASSERT_EQ(Loc().currentLanguage, LocalizationManager::kSimplifiedChinese);
    EXPECT_TRUE(applied.empty()) << "new option labels applied a display mode";
    EXPECT_EQ(Saved()["displayModeIndex"], 7);
    EXPECT_EQ(game::SharedStats().displayModeIndex, 7);
    EXPECT_EQ(pause.modes->value(), 7);
    EXPECT_EQ(pause.Caption(), Text("Settings-DisplayMode-7"));
    EXPECT_EQ(title.Caption(), Text("Settings-DisplayMode-7")) << "the hidden page's labels follow too";
}

TEST_F(SettingsPages, AKeptPageShowsTheCurrentLanguageAndModeEachTimeItShows) {
    Launch(6);
    h->Step(2);
    Page pause = Pause(), title = Title();
    Show(pause);
    Hide(pause);
    Show(title);
    title.modes->SetValue(7);
    title.languages->SetValue(1);
    h->Step();
    Hide(title);

    Show(pause);
    EXPECT_EQ(pause.languages->value(), 1);
    EXPECT_EQ(pause.modes->value(), 7);
    EXPECT_EQ(pause.Caption(), Text("Settings-DisplayMode-7"));
    // Picking the language the page wrongly showed would have changed nothing.
    pause.languages->SetValue(0);
    h->Step();
    EXPECT_EQ(Loc().currentLanguage, LocalizationManager::kEnglish);
    EXPECT_EQ(Saved()["currentLanguage"], LocalizationManager::kEnglish);
    EXPECT_EQ(Saved()["displayModeIndex"], 7);
}

TEST_F(SettingsPages, TheCaptionNamesTheWindowAsItIs) {
    // A 1280 x 720 display: the first start's 1920 x 1080 and a picked 1600 x 900 are shrunk to fit it.
    platform::OverrideDesktopSize(PixelSize{1280, 720});
    Launch(3);
    h->Step(2);
    Page title = Title();
    Show(title);
    EXPECT_EQ(platform::CurrentResolution(), (Resolution{1280, 720, WindowMode::Windowed}));
    EXPECT_EQ(title.Caption(), "1280 × 720 window");
    EXPECT_EQ(title.modes->value(), 3) << "the choice is kept for a larger display";

    struct Step {
        int pick;            // -1: switch the language to Chinese instead
        std::string caption;
    };
    for (const Step& s : {Step{4, "1280 × 720 window"}, Step{7, "1024 × 576 window"}, Step{-1, "1024 × 576 窗口"},
                          Step{5, "1280 × 720 窗口"}, Step{6, "1280 × 720 窗口"}}) {
        if (s.pick >= 0) title.modes->SetValue(s.pick);
        else title.languages->SetValue(1);
        h->Step();
        EXPECT_EQ(title.Caption(), s.caption) << "after picking " << s.pick;
    }
    // Where the mode fits, the caption is its option.
    platform::OverrideDesktopSize(PixelSize{1920, 1080});
    title.modes->SetValue(4);
    EXPECT_EQ(title.Caption(), Text("Settings-DisplayMode-4"));
}

}  // namespace
