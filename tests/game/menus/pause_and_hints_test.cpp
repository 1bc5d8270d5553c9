// The pause panel's tabs and the loading screen's hints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_bank.hpp"
#include "engine/core/game_object.hpp"
#include "engine/platform/platform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "game/audio/sfx_player.hpp"
#include "game/localization/localization_manager.hpp"
#include "game/menus/loading_screen_hint_manager.hpp"
#include "game/menus/pause_menu_switch_manager.hpp"
#include "game/progress/player_base_stats.hpp"
#include "harness/harness.hpp"

using engine::GameObject;
using game::LoadingScreenHintManager;
using game::PauseMenuSwitchManager;

namespace {

// Drives a PauseMenuSwitchManager in a bare world that holds only what the test puts there: SetUp
// adds the sound player, MakePanel the panel. Tests click the engine buttons and read the result
// from activeSelf flags and from the sound player's record. panel and block point at the panel
// made last.
class PauseTabs : public ::testing::Test {
protected:
    void SetUp() override {
        sfx = h.world().CreateObject("SFXPlayer")->AddComponent<game::SFXPlayer>();
        sound = engine::AudioBank::Default().Get("buttonSwitchSound");
    }
    // The platform kind is not part of the harness, so it is cleared here, which also covers a
    // test that stops early.
    void TearDown() override { engine::platform::OverridePlatformKind(std::nullopt); }
    // A pause panel with n tabs and a display-mode block.
    PauseMenuSwitchManager* MakePanel(int tabs) {
        panel = h.world().CreateObject("PausePanel");
        // The panel stays inactive while its fields are filled in, so the manager first becomes
        // active with its sound, block and pairs already set.
        panel->SetActive(false);
        auto* m = panel->AddComponent<PauseMenuSwitchManager>();
        m->buttonSwitchSound = sound;
        block = h.world().CreateObject("ScreenSizeConfig", panel);
        m->screenSizeConfig = block;
        for (int i = 0; i < tabs; ++i) {
            std::string n = std::to_string(i);
            auto* button = h.world().CreateObject("Tab" + n, panel)->AddComponent<engine::Button>();
            GameObject* page = h.world().CreateObject("Page" + n, panel);
            // The mark hangs under its tab's button and the page under the panel, so the manager
            // has to switch the two separately. Both start active, which is why all tabs count as
            // shown before the first frame.
            GameObject* mark = h.world().CreateObject("Mark" + n, button->gameObject());
            m->pairs.push_back({button, page, mark});
            // The list grows across calls, so buttons[i] is tab i only for the first panel a test
            // makes.
            buttons.push_back(button);
        }
        panel->SetActive(true);
        return m;
    }
    // Which tabs show their page and their mark.
    std::vector<int> Shown(const PauseMenuSwitchManager& m) const {
        std::vector<int> shown;
        for (size_t i = 0; i < m.pairs.size(); ++i) {
            bool page = m.pairs[i].uiPage->activeSelf(), mark = m.pairs[i].selectMark->activeSelf();
            // A mismatch is reported without ending the loop. The returned list then follows the
            // page, not the mark.
            EXPECT_EQ(page, mark) << "tab " << i << ": page and mark go together";
            if (page) shown.push_back(int(i));
        }
        return shown;
    }
    // Tells whether the clip has played at all, not how often: one entry per clip stays in the map
    // once it is there.
    bool Played() const { return sfx->lastPlayedTime.count(sound) > 0; }

    test::Harness h;
    game::SFXPlayer* sfx = nullptr;
    game::SoundClip sound;
    GameObject* panel = nullptr;
    GameObject* block = nullptr;
    std::vector<engine::Button*> buttons;
};

TEST_F(PauseTabs, TheFirstShowingSelectsTheFirstTabAndEachClickShowsExactlyOnePage) {
    PauseMenuSwitchManager* m = MakePanel(3);
    EXPECT_EQ(Shown(*m), (std::vector<int>{0, 1, 2})) << "as built, before the first frame";
    h.Step();
    EXPECT_EQ(Shown(*m), (std::vector<int>{0}));
    EXPECT_TRUE(Played()) << "the first selection sounds too";

    buttons[2]->Click();
    EXPECT_EQ(Shown(*m), (std::vector<int>{2}));
    // A second click on the same tab would leave no page at all if the click toggled the page
    // instead of selecting it.
    buttons[2]->Click();
    EXPECT_EQ(Shown(*m), (std::vector<int>{2})) << "the selected tab stays selected";

    // Hidden and shown again, the panel keeps its tab.
    panel->SetActive(false);
    panel->SetActive(true);
    // The frame after the new showing is where a repeated first selection would bring tab 0 back.
    h.Step();
    EXPECT_EQ(Shown(*m), (std::vector<int>{2}));
    buttons[1]->Click();
    EXPECT_EQ(Shown(*m), (std::vector<int>{1}));
}

TEST_F(PauseTabs, NoTabsShowNoPageAndMakeNoSound) {
    // The clip is assigned here as well, so the silence comes from the empty pair list and not
    // from a missing sound. Selecting a first tab without checking the size would read past an
    // empty vector.
    MakePanel(0);
    h.Step();
    EXPECT_FALSE(Played());
}

TEST_F(PauseTabs, TheDisplayModeBlockShowsOnDesktopOnly) {
    using engine::platform::PlatformKind;
    for (auto [kind, shown] : {std::pair{PlatformKind::Desktop, true}, std::pair{PlatformKind::Android, false},
                               std::pair{PlatformKind::IOS, false}}) {
        // Set before the panel is built, so the manager sees this case's platform at whatever
        // point it asks.
        engine::platform::OverridePlatformKind(kind);
        MakePanel(1);
        h.Step();
        EXPECT_EQ(block->activeSelf(), shown);
        // The old panel goes before the next case builds one of the same name, and the step gives
        // the world a frame to finish the removal.
        h.world().Destroy(panel);
        h.Step();
    }
}

// Puts a working LocalizationManager, fed with the authored stats, beside a hand-built loading
// screen. Hints are recognised by their texts: ShownHint looks the keys up in the current language
// and turns the labels back into a number.
class LoadingHints : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* go = h.world().CreateObject("LocalizationManager");
        go->SetActive(false);
        loc = go->AddComponent<game::LocalizationManager>();
        // Set while the object is inactive, so the manager has its stats before it starts.
        loc->PBS = &stats;
        go->SetActive(true);
        h.Step();
    }
    LoadingScreenHintManager* MakeScreen(int count) {
        GameObject* screen = h.world().CreateObject("LoadingScreen");
        screen->SetActive(false);
        auto* hints = screen->AddComponent<LoadingScreenHintManager>();
        hints->hintTextTitle = h.world().CreateObject("Title", screen)->AddComponent<engine::Label>();
        hints->hintTextContent = h.world().CreateObject("Content", screen)->AddComponent<engine::Label>();
        hints->hintsCount = count;
        screen->SetActive(true);
        h.Step();
        return hints;
    }
    // The number of the hint the labels show, 0 when they show none of the first four.
    int ShownHint(const LoadingScreenHintManager& hints) const {
        for (int n = 1; n <= 4; ++n)
            if (hints.hintTextTitle->text() == loc->GetLocalizedValue(LoadingScreenHintManager::TitleKey(n)) &&
                hints.hintTextContent->text() == loc->GetLocalizedValue(LoadingScreenHintManager::ContentKey(n)))
                return n;
        return 0;
    }

    test::Harness h;
    game::PlayerBaseStats stats =
        game::PlayerBaseStats::FromAuthored(std::filesystem::path(AURAFALL_SOURCE_DIR) / "assets" / "stats.json");
    game::LocalizationManager* loc = nullptr;
};

TEST_F(LoadingHints, ClicksCycleThroughTheHintsAndBackToTheFirst) {
    struct Case {
        int count;
        std::vector<int> shown;  // on the first frame, then after each click
    };
    // With 2 hints the three clicks give 2, 1, 2: the last hint is followed by the first. With 1,
    // 0 or -3 a click lands on hint 1 again.
    for (const Case& c : {Case{4, {1, 2, 3, 4, 1}}, Case{2, {1, 2, 1, 2}}, Case{1, {1, 1, 1}},
                          // A count of nothing would divide by zero: there is always one hint.
                          Case{0, {1, 1, 1}}, Case{-3, {1, 1}}}) {
        SCOPED_TRACE("hint count " + std::to_string(c.count));
        LoadingScreenHintManager* hints = MakeScreen(c.count);
        // The first entry comes from the frame MakeScreen runs, so a list of five numbers stands
        // for four clicks.
        std::vector<int> shown{ShownHint(*hints)};
        for (size_t i = 1; i < c.shown.size(); ++i) {
            hints->OnMouseClick();
            shown.push_back(ShownHint(*hints));
        }
        EXPECT_EQ(shown, c.shown);
        h.world().Destroy(hints->gameObject());
        h.Step();
    }
}

TEST_F(LoadingHints, ALaterShowingKeepsTheLastHint) {
    LoadingScreenHintManager* hints = MakeScreen(4);
    hints->OnMouseClick();
    hints->OnMouseClick();
    hints->DeactivateLoadingScreen();
    EXPECT_FALSE(hints->gameObject()->activeSelf());
    hints->gameObject()->SetActive(true);
    h.Step();
    // Two clicks went from 1 to 2 to 3. The new showing neither starts over at 1 nor moves on to
    // 4.
    EXPECT_EQ(ShownHint(*hints), 3);
}

TEST_F(LoadingHints, TheHintFollowsALanguageChange) {
    LoadingScreenHintManager* hints = MakeScreen(4);
    hints->OnMouseClick();
    // ShownHint would also pass if the language had not switched at all, since labels and lookup
    // would both be English. The kept title tells the two apart.
    const std::string english = hints->hintTextTitle->text();
    hints->DeactivateLoadingScreen();
    loc->SetLanguage(game::LocalizationManager::kSimplifiedChinese, false);  // switched between two loads
    hints->gameObject()->SetActive(true);
    h.Step();
    EXPECT_EQ(ShownHint(*hints), 2);
    EXPECT_NE(hints->hintTextTitle->text(), english);
    // No frame runs after this call, so the labels must have changed by the time SetLanguage
    // returns.
    loc->SetLanguage(game::LocalizationManager::kEnglish, false);  // switched while it shows
    EXPECT_EQ(ShownHint(*hints), 2);
    EXPECT_EQ(hints->hintTextTitle->text(), english);
}

}  // namespace
