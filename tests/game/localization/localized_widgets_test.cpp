// Labels, dropdowns and the title picture that follow the language, and the dropdown that picks it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "game/localization/language_drop_down.hpp"
#include "game/localization/localization_manager.hpp"
#include "game/localization/localized_dropdown.hpp"
#include "game/localization/localized_text.hpp"
#include "game/progress/player_base_stats.hpp"
#include "game/progress/player_stats_data.hpp"
#include "game/localization/title_localization_manager.hpp"
#include "harness/harness.hpp"
#include "localization_fixture.hpp"

namespace fs = std::filesystem;
using engine::GameObject;
using game::LocalizationManager;

namespace {

// Checks that widgets follow the language, using this small table in place of the game's own.
// SetUp writes it to a scratch assets folder, a test then makes a manager with a starting
// language, adds widgets and steps a frame so that they subscribe and fill themselves. A language
// change raises the manager's event, and each widget redraws from its keys or sprites in response.
// The fixture's counter hangs on the same event, so it tells how often the language was loaded.
// Keys such as "Nowhere" are left out of the table on purpose.
constexpr const char* kTable = R"({"texts": [
  {"key": "Greeting", "English": "Welcome", "简体中文": "欢迎"},
  {"key": "Low", "English": "Low", "简体中文": "低"},
  {"key": "Mid", "English": "Medium", "简体中文": "中"},
  {"key": "High", "English": "High", "简体中文": "高"}
]})";

class LocalizedWidgets : public ::testing::Test {
protected:
    // The file is complete before the assets folder is redirected, since the temporary stream
    // closes at the end of its statement. The device locale is pinned so that results don't depend
    // on the machine running the tests.
    void SetUp() override {
        assets = h.dataDir() / "assets";
        fs::create_directories(assets);
        std::ofstream(assets / "localization.json", std::ios::binary) << kTable;
        engine::platform::OverrideAssetsDir(assets);
        engine::platform::OverrideDeviceLocale("en_US");
    }
    // The override lives outside the fixture, so it has to be lifted here or it would carry over
    // into later tests.
    void TearDown() override { engine::platform::OverrideDeviceLocale(std::nullopt); }

    // The language goes into the save as well as the live stats, so the manager starts with it
    // whichever of the two it takes it from. This must happen before the manager is made, because
    // it sets itself up on activation.
    LocalizationManager* MakeManager(const std::string& language) {
        stats.currentLanguage = language;
        EXPECT_TRUE(stats.SaveStats());
        return test::MakeLocalizationManager(h.world(), stats, changed);
    }
    // The text "authored" marks a label that localization hasn't touched. The key is set after the
    // component is added but before the first step, which is when the label gets its text.
    engine::Label* MakeText(const std::string& key) {
        GameObject* go = h.world().CreateObject("Text-" + key);
        auto* label = go->AddComponent<engine::Label>();
        label->SetText("authored");
        go->AddComponent<game::LocalizedText>()->key = key;
        return label;
    }
    // The selection is made among three placeholder options, whatever the number of keys. That
    // lets a test start with index 2 and only two keys, so the rebuild has an index that no longer
    // fits.
    engine::Dropdown* MakeDropdown(std::vector<std::string> keys, int selected) {
        GameObject* go = h.world().CreateObject("Quality");
        auto* d = go->AddComponent<engine::Dropdown>();
        d->SetOptions({"a", "b", "c"});
        d->SetValueWithoutNotify(selected);
        auto* ld = go->AddComponent<game::LocalizedDropdown>();
        ld->dropdown = d;
        ld->localizationKeys = std::move(keys);
        return d;
    }
    // The order matters: tests pick by index, with 0 for English and 1 for Chinese.
    engine::Dropdown* MakeLanguageDropdown() {
        GameObject* go = h.world().CreateObject("Language");
        auto* d = go->AddComponent<engine::Dropdown>();
        d->SetOptions({"English", "简体中文"});
        go->AddComponent<game::LanguageDropDown>()->languageDropdown = d;
        return d;
    }
    engine::Image* MakeTitle() {
        GameObject* go = h.world().CreateObject("Title");
        auto* image = go->AddComponent<engine::Image>();
        auto* t = go->AddComponent<game::TitleLocalizationManager>();
        t->englishTitleSprite = english;
        t->simplifiedChineseTitleSprite = chinese;
        t->titleImage = image;
        return image;
    }
    // Reads the save file into a fresh object, so it shows what was written to disk and not what
    // the live stats hold.
    std::string SavedLanguage() const {
        game::PlayerStatsData d;
        game::PlayerStatsData::ReadSaveFile(d);
        return d.currentLanguage;
    }
    // The sprite has a name and no picture, which is enough because the tests compare references.
    static engine::SpriteRef Sprite(const char* name) {
        auto s = std::make_shared<engine::Sprite>();
        s->name = name;
        return s;
    }

    test::Harness h;
    fs::path assets;
    game::PlayerBaseStats stats;
    int changed = 0;
    engine::SpriteRef english = Sprite("title-en"), chinese = Sprite("title-zh");
};

TEST_F(LocalizedWidgets, PickingChineseSwitchesEveryWidgetKeepsTheSelectionAndSavesTheChoice) {
    LocalizationManager* m = MakeManager("English");
    engine::Label* text = MakeText("Greeting");
    engine::Label* missing = MakeText("Nowhere");
    engine::Dropdown* quality = MakeDropdown({"Low", "Mid", "High"}, 2);
    engine::Image* title = MakeTitle();
    engine::Dropdown* language = MakeLanguageDropdown();
    h.Step();  // first frames
    EXPECT_EQ(text->text(), "Welcome");
    EXPECT_EQ(missing->text(), "Localized text not found");
    EXPECT_EQ(quality->options(), (std::vector<std::string>{"Low", "Medium", "High"}));
    EXPECT_EQ(quality->value(), 2);
    EXPECT_EQ(title->sprite, english);
    EXPECT_EQ(language->value(), 0);
    // Taken after the first frames, so loads during start-up don't count towards the one change
    // expected below.
    const int loads = changed;

    // One pick runs the whole chain: the language dropdown tells the manager, the manager loads
    // the texts and raises its event, the other widgets redraw, and the choice reaches the stats
    // and the save.
    language->SetValue(1);
    EXPECT_EQ(changed, loads + 1);
    EXPECT_EQ(m->currentLanguage, "简体中文");
    EXPECT_EQ(text->text(), "欢迎");
    EXPECT_EQ(quality->options(), (std::vector<std::string>{"低", "中", "高"}));
    EXPECT_EQ(quality->value(), 2);
    EXPECT_EQ(title->sprite, chinese);
    EXPECT_EQ(stats.currentLanguage, "简体中文");
    EXPECT_EQ(SavedLanguage(), "简体中文");

    language->SetValue(1);  // the option already selected: the dropdown reports nothing
    EXPECT_EQ(changed, loads + 1);
    language->SetValue(0);
    EXPECT_EQ(m->currentLanguage, "English");
    EXPECT_EQ(text->text(), "Welcome");
}

TEST_F(LocalizedWidgets, ALanguageDropdownStartsAtTheCurrentLanguageWithoutSwitchingIt) {
    // A language the dropdown doesn't list shows as index 1, yet the manager must keep "Klingon"
    // as its current language.
    const std::pair<const char*, int> cases[] = {{"English", 0}, {"简体中文", 1}, {"Klingon", 1}};
    for (auto [current, index] : cases) {
        SCOPED_TRACE(current);
        LocalizationManager* m = MakeManager(current);
        engine::Dropdown* language = MakeLanguageDropdown();
        const int loads = changed;
        h.Step();
        EXPECT_EQ(language->value(), index);
        EXPECT_EQ(m->currentLanguage, current);
        EXPECT_EQ(changed, loads) << "the initial selection switched the language";
        // Both objects go before the next case, and the step lets the destruction take effect, so
        // that the next dropdown meets the new manager alone.
        engine::Destroy(m->gameObject());
        engine::Destroy(language->gameObject());
        h.Step();
    }
}

TEST_F(LocalizedWidgets, ADropdownRebuildKeepsAnIndexThatStillFitsElseSelectsTheFirst) {
    LocalizationManager* m = MakeManager("English");
    engine::Dropdown* three = MakeDropdown({"Low", "Mid", "High"}, 2);
    // Index 2 is past the end of a two-entry list, so the first rebuild falls back to 0. The
    // dropdown above has three entries and keeps its 2.
    engine::Dropdown* two = MakeDropdown({"Low", "Nowhere"}, 2);
    int reported = 0;
    two->onValueChanged.Subscribe([&](int) { ++reported; });
    h.Step();
    EXPECT_EQ(three->value(), 2);
    EXPECT_EQ(two->value(), 0);
    EXPECT_EQ(two->options(), (std::vector<std::string>{"Low", "Localized text not found"}));

    two->SetValue(1);
    // SetValue(1) is a real choice and reports itself, so the count is cleared to leave just what
    // the rebuild does.
    reported = 0;
    m->SetLanguage("简体中文", false);
    EXPECT_EQ(two->value(), 1);
    EXPECT_EQ(reported, 0) << "new labels are not a choice: the kept index goes back without a report";
}

TEST_F(LocalizedWidgets, TheTitleShowsTheEnglishPictureForAnyOtherLanguage) {
    LocalizationManager* m = MakeManager("简体中文");
    engine::Image* title = MakeTitle();
    h.Step();
    EXPECT_EQ(title->sprite, chinese);
    // Starting from the Chinese picture makes the fallback visible. The title treats an unlisted
    // language as English, unlike the language dropdown, which shows index 1 for it.
    m->SetLanguage("Klingon", false);
    EXPECT_EQ(title->sprite, english);
}

TEST_F(LocalizedWidgets, DestroyedWidgetsLeaveTheEventAndCopiesKeepTheirOwnHandlers) {
    LocalizationManager* m = MakeManager("English");
    engine::Label* text = MakeText("Greeting");
    MakeDropdown({"Low"}, 0);
    MakeTitle();
    h.Step();
    // The count includes the fixture's own counter, so the checks below use differences from this
    // number.
    const size_t withWidgets = m->OnLanguageChanged.HandlerCount();

    // A copy of a live text subscribes on its own first frame; destroying it leaves the original's handler.
    GameObject* copy = engine::Instantiate(text->gameObject());
    h.Step();
    EXPECT_EQ(m->OnLanguageChanged.HandlerCount(), withWidgets + 1);
    engine::Destroy(copy);
    h.Step();
    EXPECT_EQ(m->OnLanguageChanged.HandlerCount(), withWidgets);
    // The original must still react after its copy is gone. If the two shared one subscription,
    // destroying the copy would have silenced it.
    m->SetLanguage("简体中文", false);
    EXPECT_EQ(text->text(), "欢迎");

    for (const char* name : {"Text-Greeting", "Quality", "Title"}) engine::Destroy(h.Find(name));
    h.Step();
    // The label, the dropdown and the title hold one handler each, which accounts for the three.
    EXPECT_EQ(m->OnLanguageChanged.HandlerCount(), withWidgets - 3);
    m->SetLanguage("English", false);  // would reach freed widgets if they had stayed subscribed
}

TEST_F(LocalizedWidgets, WithoutAManagerTheWidgetsWarnAndKeepWhatTheyShow) {
    // Capturing starts before the widgets exist, because they look for the manager during their
    // first frame.
    engine::log::Capture log;
    engine::Label* text = MakeText("Greeting");
    engine::Dropdown* quality = MakeDropdown({"Low", "Mid"}, 1);
    engine::Dropdown* language = MakeLanguageDropdown();
    h.Step();
    EXPECT_EQ(text->text(), "authored");
    EXPECT_EQ(quality->value(), 1);
    // Picking a language with no manager to pass it to must simply get through.
    language->SetValue(1);
    EXPECT_GE(log.Count(engine::LogLevel::Warning, "LocalizationManager"), 2);
}

}  // namespace
