// The localization manager: language choice at start, table loading, lookups, switching, and broken tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/platform.hpp"
#include "game/localization/localization_manager.hpp"
#include "game/progress/player_base_stats.hpp"
#include "game/progress/player_stats_data.hpp"
#include "localization_fixture.hpp"

namespace fs = std::filesystem;
using engine::LogLevel;
using game::LocalizationManager;
using game::PlayerBaseStats;

namespace {

// Runs the manager against a private save directory, asset directory and device locale, so a test
// sets up all its inputs first. The usual path is to write a save or a table, call Create, which
// loads during activation, and then check lookups, the save on disk and the changed counter. The
// counter is raised by the fixture's handler, so it tells how many loads announced themselves.
// Inputs must be in place before Create, because the start-up load reads them there. Tests that
// create several managers destroy each one and run a frame before the next.
constexpr const char* kTable = R"({"texts": [
  {"key": "Settle-GameOver", "English": "Defeated", "简体中文": "战斗失败"},
  {"key": "hint_1_title", "English": "Elements react", "简体中文": ""},
  {"key": "EI-Melt", "English": "Melt", "简体中文": "融化", "note": "ignored"}
]})";

// Set only on the copy that WriteSaveLanguage saves, not on the stats object handed to the
// manager, so finding it on disk shows that the player's progress was kept.
constexpr int kSavedOrvelMarker = 777;

class Localization : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The process id and the test name keep test processes running side by side out of each
        // other's files.
        data = fs::temp_directory_path() / ("aurafall-loc-data-" + std::to_string(::getpid()) + "-" + name);
        assets = fs::temp_directory_path() / ("aurafall-loc-assets-" + std::to_string(::getpid()) + "-" + name);
        for (auto& d : {data, assets}) {
            // Clears what an interrupted run may have left under the same name; a stale save would
            // change which language is chosen at start.
            fs::remove_all(d);
            fs::create_directories(d);
        }
        fs::copy_file(fs::path(AURAFALL_SOURCE_DIR) / "assets" / "stats.json", assets / "stats.json");
        engine::platform::OverrideDataDir(data);
        engine::platform::OverrideAssetsDir(assets);
        engine::platform::OverrideDeviceLocale("en_US");
        stats = PlayerBaseStats::FromAuthored(assets / "stats.json");
        WriteTable(kTable);
    }
    // Passing nullopt drops an override. The platform kind is changed by only one test but is
    // cleared after each, so that it can't leak into the next even when an assertion ends that
    // test early.
    void TearDown() override {
        engine::platform::OverrideDataDir(std::nullopt);
        engine::platform::OverrideAssetsDir(std::nullopt);
        engine::platform::OverrideDeviceLocale(std::nullopt);
        engine::platform::OverridePlatformKind(std::nullopt);
        fs::remove_all(data);
        fs::remove_all(assets);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // caller goes on. Opening it truncates, which lets a test replace the table that SetUp wrote.
    void WriteTable(const std::string& text) const { std::ofstream(assets / "localization.json", std::ios::binary) << text; }
    void WriteSaveLanguage(const std::string& language) {
        // Saves a copy so that the test's stats keep their authored values and differ from the
        // file, as they do before anything has loaded the save.
        PlayerBaseStats s = stats;
        s.currentLanguage = language;
        s.savedOrvel = kSavedOrvelMarker;  // tells a file written here from one rewritten from memory
        // A failed ASSERT returns from this helper only; the calling test is marked failed but
        // runs on.
        ASSERT_TRUE(s.SaveStats());
    }
    // Reads the file again on each call, so tests see what was really written and not what stats
    // holds in memory.
    game::PlayerStatsData Saved() const {
        game::PlayerStatsData d;
        game::PlayerStatsData::ReadSaveFile(d);
        return d;
    }
    std::string SavedLanguage() const { return Saved().currentLanguage; }
    LocalizationManager* Create(const char* name = "Localization") {
        return test::MakeLocalizationManager(world, stats, changed, name);
    }

    engine::World world;
    fs::path data, assets;
    PlayerBaseStats stats;
    int changed = 0;
};

// Chinese alone is not enough: zh_TW, zh_HK and zh-Hant must give English. The separator may be a
// dash or an underscore, and a suffix such as .UTF-8 must not hide the region.
TEST(LocalizationLocale, SimplifiedChineseOnlyForSimplifiedLocales) {
    const std::pair<const char*, const char*> cases[] = {
        {"zh-Hans", "简体中文"}, {"zh-Hans-CN", "简体中文"}, {"zh_CN", "简体中文"}, {"zh-CN", "简体中文"},
        {"zh_SG", "简体中文"},   {"zh_CN.UTF-8", "简体中文"}, {"zh_TW", "English"},  {"zh-Hant", "English"},
        {"zh_HK", "English"},    {"en_US", "English"},        {"fr_FR", "English"},  {"", "English"},
    };
    for (auto [locale, language] : cases) EXPECT_EQ(LocalizationManager::LanguageForLocale(locale), language) << locale;
}

TEST_F(Localization, WithoutASavedLanguageTheDeviceDecidesAndTheChoiceIsSaved) {
    for (auto [locale, language] : {std::pair{"zh_CN", "简体中文"}, std::pair{"zh_TW", "English"}}) {
        SCOPED_TRACE(locale);
        // The manager of the previous pass saved its choice. Without this removal the second pass
        // would find 简体中文 in the save, and zh_TW would never be consulted.
        fs::remove(data / "PlayerBaseStats.json");
        engine::platform::OverrideDeviceLocale(locale);
        changed = 0;
        LocalizationManager* m = Create();
        EXPECT_EQ(m->currentLanguage, language);
        EXPECT_EQ(SavedLanguage(), language);
        EXPECT_EQ(changed, 1);
        // The std::string makes this compare characters; comparing two const char* would compare
        // addresses.
        EXPECT_EQ(m->GetLocalizedValue("Settle-GameOver"), language == std::string("English") ? "Defeated" : "战斗失败");
        engine::Destroy(m->gameObject());
        // The frame lets the destruction finish, so that the next pass's manager is not taken for
        // a duplicate of this one.
        world.Frame(1.f / 60);
    }
}

TEST_F(Localization, SavedLanguageWinsOverTheDeviceAndTheSaveIsNotRewritten) {
    WriteSaveLanguage("English");
    // The device disagrees with the save on purpose, so the result shows which of the two was
    // used.
    engine::platform::OverrideDeviceLocale("zh_CN");
    LocalizationManager* m = Create();
    EXPECT_EQ(m->currentLanguage, "English");
    EXPECT_EQ(changed, 1) << "loaded once";
    EXPECT_EQ(Saved().savedOrvel, kSavedOrvelMarker) << "the save was rewritten at start-up";
}

TEST_F(Localization, DamagedSaveFallsBackToTheDeviceLanguage) {
    std::ofstream(data / "PlayerBaseStats.json") << "{ not json";
    engine::platform::OverrideDeviceLocale("zh-Hans");
    // The capture must exist before Create, since the error is logged while the manager activates.
    engine::log::Capture log;
    LocalizationManager* m = Create();
    EXPECT_TRUE(log.Has(LogLevel::Error, "damaged"));
    EXPECT_EQ(m->currentLanguage, "简体中文");
    EXPECT_EQ(m->GetLocalizedValue("EI-Melt"), "融化");
    // The unreadable file is kept under a new name, so writing the device language does not
    // destroy it.
    EXPECT_TRUE(fs::exists(data / "PlayerBaseStats.json.damaged"));
}

// The lobby may create the manager before anything has loaded the save into the stats; writing the
// device language then must not put the stats' defaults over the player's progress.
TEST_F(Localization, ASaveWithoutALanguageGetsTheDeviceLanguageAndKeepsItsProgress) {
    // An empty language in an otherwise good save counts as no choice, so the device locale
    // decides.
    WriteSaveLanguage("");
    engine::platform::OverrideDeviceLocale("zh_SG");
    LocalizationManager* m = Create();
    EXPECT_EQ(m->currentLanguage, "简体中文");
    EXPECT_EQ(SavedLanguage(), "简体中文");
    EXPECT_EQ(Saved().savedOrvel, kSavedOrvelMarker) << "the language was saved over the progress";
    EXPECT_EQ(m->GetLocalizedValue("EI-Melt"), "融化");
}

TEST_F(Localization, LookupsGiveTheNotFoundTextForMissingKeysAndEmptyTexts) {
    WriteSaveLanguage("简体中文");
    LocalizationManager* m = Create();
    EXPECT_EQ(m->GetLocalizedValue("EI-Melt"), "融化");
    EXPECT_EQ(m->GetLocalizedValue("no-such-key"), "Localized text not found");
    // No fallback to the other language.
    EXPECT_EQ(m->GetLocalizedValue("hint_1_title"), "Localized text not found");
    m->SetLanguage("English", false);
    EXPECT_EQ(m->GetLocalizedValue("hint_1_title"), "Elements react");
}

TEST_F(Localization, SwitchingLanguageReloadsNotifiesAndSaves) {
    WriteSaveLanguage("English");
    LocalizationManager* m = Create();
    ASSERT_EQ(changed, 1);
    m->SetLanguage("简体中文", true);
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(m->currentLanguage, "简体中文");
    EXPECT_EQ(m->GetLocalizedValue("Settle-GameOver"), "战斗失败");
    EXPECT_EQ(stats.currentLanguage, "简体中文");
    EXPECT_EQ(SavedLanguage(), "简体中文");

    // Without saving, the table is still reloaded and the event still fires, taking the counter
    // from 2 to 3, while the disk keeps the earlier choice.
    m->SetLanguage("English", false);
    EXPECT_EQ(changed, 3);
    EXPECT_EQ(SavedLanguage(), "简体中文") << "not saved without saveToDisk";
}

// No row has a text under this language, so nothing enters the table. The load itself succeeded,
// though, so listeners are told, unlike with a broken table.
TEST_F(Localization, UnknownLanguageGivesAnEmptyTableButStillNotifies) {
    WriteSaveLanguage("Klingon");
    LocalizationManager* m = Create();
    EXPECT_EQ(m->currentLanguage, "Klingon");
    EXPECT_TRUE(m->localizedText.empty());
    EXPECT_EQ(changed, 1);
}

TEST_F(Localization, RepeatedKeyKeepsTheFirstTextAndLoadingGoesOn) {
    WriteTable(R"({"texts": [
      {"key": "A", "English": "first"},
      {"key": "A", "English": "second"},
      {"key": "B", "English": "after the repeat"}]})");
    WriteSaveLanguage("English");
    engine::log::Capture log;
    LocalizationManager* m = Create();
    EXPECT_EQ(log.Count(LogLevel::Error, "\"A\""), 1);
    EXPECT_EQ(m->GetLocalizedValue("A"), "first");
    EXPECT_EQ(m->GetLocalizedValue("B"), "after the repeat");
    // Three rows are read and the repeated one is rejected, which leaves 2 entries.
    EXPECT_TRUE(log.Has(LogLevel::Info, "Data loaded, dictionary contains: 2 entries"));
    EXPECT_EQ(changed, 1);
}

TEST_F(Localization, MissingOrBrokenTableLeavesAnEmptyTableAndNoEvent) {
    // A null text means that the file is deleted. The last case is valid JSON whose texts value is
    // a number, so it gets past the parser and must fail on the type.
    const std::pair<const char*, const char*> cases[] = {
        {"missing", nullptr}, {"not JSON", "{\"texts\": [ {\"key\": "}, {"no texts array", "{\"texts\": 3}"}};
    // With a readable save that names a language, the single error counted below can come only
    // from the table.
    WriteSaveLanguage("English");
    for (auto [name, text] : cases) {
        SCOPED_TRACE(name);
        if (text) WriteTable(text);
        else fs::remove(assets / "localization.json");
        changed = 0;
        engine::log::Capture log;
        LocalizationManager* m = Create();
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(m->localizedText.empty());
        EXPECT_EQ(m->GetLocalizedValue("Settle-GameOver"), "Localized text not found");
        EXPECT_EQ(changed, 0);
        engine::Destroy(m->gameObject());
        world.Frame(1.f / 60);
    }
}

TEST_F(Localization, LaterInstanceDestroysItselfAndTheFirstSurvivesSceneLoads) {
    WriteSaveLanguage("English");
    LocalizationManager* first = Create("First");
    LocalizationManager* second = Create("Second");
    EXPECT_EQ(LocalizationManager::Instance.Get(), first);
    // The second manager gives itself up while activating, so it is already dead here without a
    // frame having run.
    EXPECT_FALSE(second->Alive());
    EXPECT_EQ(changed, 1) << "the duplicate loads nothing";
    EXPECT_EQ(first->gameObject()->scene(), &world.persistentScene());
}

TEST_F(Localization, OnPhonesTheTableArrivesInALaterFrameAndOnlyTheLastLoadCounts) {
    WriteSaveLanguage("English");
    engine::platform::OverridePlatformKind(engine::platform::PlatformKind::Android);
    LocalizationManager* m = Create();
    // On this platform kind activation only starts the load; until a frame runs, lookups find
    // nothing and no event has fired.
    EXPECT_EQ(m->GetLocalizedValue("EI-Melt"), "Localized text not found");
    EXPECT_EQ(changed, 0);
    world.Frame(1.f / 60);
    EXPECT_EQ(m->GetLocalizedValue("EI-Melt"), "Melt");
    EXPECT_EQ(changed, 1);

    // Three switches within one frame must end in a single load that counts: the counter goes from
    // 1 to 2, not to 4. The old table is dropped at once, so lookups fail until the frame.
    m->SetLanguage("简体中文", true);
    m->SetLanguage("English", true);
    m->SetLanguage("简体中文", true);
    EXPECT_EQ(m->GetLocalizedValue("EI-Melt"), "Localized text not found");
    world.Frame(1.f / 60);
    EXPECT_EQ(m->GetLocalizedValue("EI-Melt"), "融化");
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(SavedLanguage(), "简体中文");
}

}  // namespace
