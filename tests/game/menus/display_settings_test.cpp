// The settings page: the display modes applied from the save and from the dropdown, and the volume
// sliders that act at once and reach the save when the page closes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/slider.hpp"
#include "game/menus/screen_size_manager.hpp"
#include "game/menus/volume_manager.hpp"
#include "game/progress/player_base_stats.hpp"
#include "harness/harness.hpp"

namespace platform = engine::platform;
using engine::GameObject;
using game::PlayerBaseStats;
using game::ScreenSizeManager;
using platform::PixelSize;
using platform::Resolution;
using platform::WindowMode;

namespace {

// Builds the display-mode block and the volume page by hand and checks what they do to the screen,
// the shared stats and the save file. Both pages receive the same stats object through PBS, and a
// replacement setter records each requested resolution in a list instead of resizing a window. A
// test sets the stats, builds a page and runs one frame, because the page takes its stored values
// on that first frame. The setter and the desktop size belong to the platform layer and not to the
// fixture, so TearDown puts both back.
class DisplaySettings : public ::testing::Test {
protected:
    void SetUp() override {
        stats = PlayerBaseStats::FromAuthored(std::filesystem::path(AURAFALL_SOURCE_DIR) / "assets" / "stats.json");
        platform::SetResolutionSetter([this](const Resolution& r) { applied.push_back(r); });
    }
    void TearDown() override {
        // The setter captured this fixture, so it must be removed before the fixture is destroyed.
        platform::SetResolutionSetter(nullptr);
        platform::OverrideDesktopSize(std::nullopt);
    }
    // The display-mode block as the settings page has it: a dropdown of eight options and its manager.
    ScreenSizeManager* MakeBlock() {
        GameObject* go = h.world().CreateObject("DisplayMode");
        // The object stays inactive until its fields are filled, so the manager starts with its
        // dropdown and stats in place.
        go->SetActive(false);
        label = go->AddComponent<engine::Label>();
        dropdown = go->AddComponent<engine::Dropdown>();
        dropdown->captionText = label;
        // The position of an option is the mode index: 0 to 2 follow the screen, 3 to 7 are the
        // fixed widths from 1920 down to 1024. Reordering the list would change what a saved index
        // means.
        dropdown->SetOptions({"full", "max", "bordered", "1920", "1600", "1440", "1280", "1024"});
        auto* m = go->AddComponent<ScreenSizeManager>();
        m->displayModeDropdown = dropdown;
        m->PBS = &stats;
        go->SetActive(true);
        return m;
    }
    // A missing file gives a null value, and unreadable text gives a discarded one, because
    // exceptions are turned off for the parse.
    nlohmann::json Saved() const {
        auto text = h.ReadDataFile("PlayerBaseStats.json");
        return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    }

    PlayerBaseStats stats;  // outlives the harness: the pages write it when the world goes
    test::Harness h;
    std::vector<Resolution> applied;
    engine::Label* label = nullptr;
    engine::Dropdown* dropdown = nullptr;
};

// For modes 0 to 2 the width is the display's, limited to 2560, and the height is nine sixteenths
// of it rounded down. A display 3840 wide therefore gives 2560 x 1440, and one 1366 wide gives 768
// where the exact value is 768.375.
TEST(DisplayModeTable, ScreenSizedModesFollowTheDisplayWidthAndOtherIndicesApplyNothing) {
    struct Case {
        int mode, displayWidth;
        std::optional<Resolution> expected;
    };
    for (const Case& c : {
             Case{0, 3840, Resolution{2560, 1440, WindowMode::FullScreenWindow}},
             Case{1, 3840, Resolution{2560, 1440, WindowMode::MaximizedWindow}},
             Case{2, 2560, Resolution{2560, 1440, WindowMode::Windowed}},
             Case{0, 1366, Resolution{1366, 768, WindowMode::FullScreenWindow}},
             Case{1, 1366, Resolution{1366, 768, WindowMode::MaximizedWindow}},
             Case{2, 1366, Resolution{1366, 768, WindowMode::Windowed}},
             Case{2, 1000, Resolution{1000, 562, WindowMode::Windowed}},  // 562.5 truncated
             Case{3, 800, Resolution{1920, 1080, WindowMode::Windowed}},  // fixed sizes ignore the display
             Case{4, 800, Resolution{1600, 900, WindowMode::Windowed}},
             Case{5, 800, Resolution{1440, 810, WindowMode::Windowed}},
             Case{6, 800, Resolution{1280, 720, WindowMode::Windowed}},
             Case{7, 800, Resolution{1024, 576, WindowMode::Windowed}},
             Case{8, 1920, std::nullopt},
             Case{-1, 1920, std::nullopt},
         }) {
        EXPECT_EQ(ScreenSizeManager::ResolutionFor(c.mode, c.displayWidth), c.expected)
            << "mode " << c.mode << " on " << c.displayWidth;
    }
}

// Follows a stored index through the first frame: it is read from the save, turned into a
// resolution, fitted to the desktop and shown in the dropdown. The index -1 is replaced by 4 and
// written back, while 8 stays as it is.
TEST_F(DisplaySettings, TheSavedModeIsAppliedOnTheFirstFrame) {
    struct Case {
        int saved;
        PixelSize desktop;
        std::optional<Resolution> applied;
        int savedAfter;
    };
    for (const Case& c : {
             Case{-1, {1920, 1080}, Resolution{1600, 900, WindowMode::Windowed}, 4},  // never chosen: 1600 x 900
             Case{0, {3840, 2160}, Resolution{2560, 1440, WindowMode::FullScreenWindow}, 0},
             Case{1, {1366, 768}, Resolution{1366, 768, WindowMode::MaximizedWindow}, 1},
             Case{6, {1920, 1080}, Resolution{1280, 720, WindowMode::Windowed}, 6},
             // Larger than the display: the window fits the screen, the choice is kept.
             Case{3, {1280, 720}, Resolution{1280, 720, WindowMode::Windowed}, 3},
             Case{8, {1920, 1080}, std::nullopt, 8},  // an edited save: stored, nothing applied
         }) {
        SCOPED_TRACE("saved mode " + std::to_string(c.saved));
        // The list is shared by the cases, so it is emptied to make the count of one below refer
        // to this case.
        applied.clear();
        // The desktop size must be in place before the block's first frame, which uses it to
        // choose and fit the resolution.
        platform::OverrideDesktopSize(c.desktop);
        stats.displayModeIndex = c.saved;
        // The mode has to be on disk as well as in memory, because the first frame reloads the
        // save.
        ASSERT_TRUE(stats.SaveStats());
        ScreenSizeManager* m = MakeBlock();
        h.Step();
        if (c.applied) {
            // This has to stop the test when it fails, since back() on an empty vector is
            // undefined.
            ASSERT_EQ(applied.size(), 1u);
            EXPECT_EQ(applied.back(), *c.applied);
        } else {
            EXPECT_TRUE(applied.empty());
        }
        EXPECT_EQ(stats.displayModeIndex, c.savedAfter);
        EXPECT_EQ(Saved()["displayModeIndex"], c.savedAfter);
        if (c.saved >= 0 && c.saved < 8) {
            EXPECT_EQ(dropdown->value(), c.saved);
        } else if (c.saved == 8) {
            // No option stands for it, so the caption names none of them.
            for (const std::string& option : dropdown->options()) EXPECT_NE(label->text(), option);
        }
        // The old block is destroyed and given a frame to go before the next case builds another
        // one on the same stats.
        h.world().Destroy(m->gameObject());
        h.Step();
    }
}

TEST_F(DisplaySettings, PickingAModeAppliesAndSavesItAtOnce) {
    platform::OverrideDesktopSize(PixelSize{1920, 1080});
    stats.displayModeIndex = 4;
    ASSERT_TRUE(stats.SaveStats());
    MakeBlock();
    h.Step();
    // The first frame has already applied the saved mode 4, and this removes that entry so only
    // the picks are compared.
    applied.clear();
    // Setting the value raises the dropdown's change as a pick does. No frame runs between the two
    // picks, so both must be applied inside the call and in order.
    dropdown->SetValue(6);
    dropdown->SetValue(7);
    EXPECT_EQ(applied, (std::vector<Resolution>{{1280, 720, WindowMode::Windowed}, {1024, 576, WindowMode::Windowed}}));
    EXPECT_EQ(Saved()["displayModeIndex"], 7);
}

// Memory and file disagree on purpose when the block opens. A plain reload would put the old
// volume back. The test expects 0.25 to survive in memory and to be in the file after the frame.
TEST_F(DisplaySettings, TheFirstFrameReloadKeepsChangesNotYetWritten) {
    platform::OverrideDesktopSize(PixelSize{1920, 1080});
    // Saving before the volume is changed is what leaves the older value on disk.
    ASSERT_TRUE(stats.SaveStats());
    stats.mainVolume = 0.25f;  // moved on another page, not written yet
    MakeBlock();
    h.Step();
    EXPECT_FLOAT_EQ(stats.mainVolume, 0.25f);
    EXPECT_FLOAT_EQ(Saved()["mainVolume"].get<float>(), 0.25f);
}

// Adds a settings page with three sliders to the display fixture and reuses its stats, harness and
// Saved().
class VolumeSettings : public DisplaySettings {
protected:
    game::VolumeManager* MakePage() {
        page = h.world().CreateObject("SettingsPage");
        // The page is activated last, once the sliders and the stats are connected to the manager.
        page->SetActive(false);
        // The helper parents each slider to the page, so the page must exist before it is called.
        auto slider = [&](const char* name) {
            GameObject* go = h.world().CreateObject(name, page);
            return go->AddComponent<engine::Slider>();
        };
        main = slider("Main");
        music = slider("Music");
        sfx = slider("Sfx");
        auto* v = page->AddComponent<game::VolumeManager>();
        v->mainVolumeSlider = main;
        v->musicVolumeSlider = music;
        v->sfxVolumeSlider = sfx;
        v->PBS = &stats;
        page->SetActive(true);
        return v;
    }
    GameObject* page = nullptr;
    engine::Slider *main = nullptr, *music = nullptr, *sfx = nullptr;
};

// Uses different values for the three volumes, so a slider wired to the wrong field would fail.
// Moving a slider changes the stats within the call, and the file follows when the page is
// deactivated.
TEST_F(VolumeSettings, SlidersActAtOnceAndTheSaveTakesThemWhenThePageCloses) {
    stats.mainVolume = 0.5f;
    stats.musicVolume = 0.4f;
    stats.sfxVolume = 0.3f;
    ASSERT_TRUE(stats.SaveStats());
    MakePage();
    h.Step();
    EXPECT_FLOAT_EQ(main->value(), 0.5f);
    EXPECT_FLOAT_EQ(music->value(), 0.4f);
    EXPECT_FLOAT_EQ(sfx->value(), 0.3f);

    main->SetValue(0.25f);
    music->SetValue(0.75f);
    // Zero is a valid volume and must reach the stats and the file like any other value.
    sfx->SetValue(0.f);
    EXPECT_FLOAT_EQ(stats.mainVolume, 0.25f);
    EXPECT_FLOAT_EQ(stats.musicVolume, 0.75f);
    EXPECT_FLOAT_EQ(stats.sfxVolume, 0.f);
    EXPECT_FLOAT_EQ(Saved()["mainVolume"].get<float>(), 0.5f) << "nothing is written while the page is open";

    engine::log::Capture logs;
    // Hiding the page is what triggers the write, and the comparisons below read the file without
    // running another frame.
    page->SetActive(false);
    EXPECT_FLOAT_EQ(Saved()["mainVolume"].get<float>(), 0.25f);
    EXPECT_FLOAT_EQ(Saved()["musicVolume"].get<float>(), 0.75f);
    EXPECT_FLOAT_EQ(Saved()["sfxVolume"].get<float>(), 0.f);
    EXPECT_TRUE(logs.Has(engine::LogLevel::Info, "Save"));
}

// The sliders must be filled again on a later showing, not just on the first. If the page kept its
// old positions, it would show stale values and could write them over the newer ones when it
// closes.
TEST_F(VolumeSettings, APageShownAgainShowsWhatIsStoredNow) {
    MakePage();
    h.Step();
    page->SetActive(false);
    // Changed elsewhere while the page was hidden (the other settings page, a loaded save).
    stats.mainVolume = 0.1f;
    stats.musicVolume = 0.9f;
    page->SetActive(true);
    h.Step();
    EXPECT_FLOAT_EQ(main->value(), 0.1f);
    EXPECT_FLOAT_EQ(music->value(), 0.9f);
    EXPECT_FLOAT_EQ(stats.mainVolume, 0.1f) << "showing the values stores nothing";
}

}  // namespace
