// Checks of the authored scenes: both build without a logged error (a binding to an unknown operation
// or a missing template would log one), and every localization key they and the code use is in the table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "content/setup.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "game/localization/localization_manager.hpp"
#include "game/localization/localized_dropdown.hpp"
#include "game/localization/localized_text.hpp"
#include "game/progress/player_base_stats.hpp"
#include "harness/harness.hpp"

namespace fs = std::filesystem;

namespace {

class ContentScenes : public ::testing::Test {
protected:
    ContentScenes() {
        h = std::make_unique<test::Harness>(test::HarnessOptions{.setup = content::InstallGame});
    }
    ~ContentScenes() override {
        h.reset();
    }
    // Every key the loaded scenes' localized widgets show, switched-off panels included.
    std::set<std::string> SceneKeys() {
        std::set<std::string> keys;
        for (auto* t : h->world().FindObjectsOfType<game::LocalizedText>(true)) keys.insert(t->key);
        for (auto* d : h->world().FindObjectsOfType<game::LocalizedDropdown>(true))
            keys.insert(d->localizationKeys.begin(), d->localizationKeys.end());
        return keys;
    }
    std::unique_ptr<test::Harness> h;
};

TEST_F(ContentScenes, BothScenesBuildAndRunWithoutErrors) {
    engine::log::Capture logs;
    h->LoadScene(0);
    h->StepSeconds(0.5f);
    h->LoadScene(1);
    h->StepSeconds(0.5f);
    for (const auto& e : logs.Entries()) EXPECT_NE(e.level, engine::LogLevel::Error) << e.message;
}

TEST_F(ContentScenes, EveryKeyTheScenesShowIsInTheTable) {
    std::set<std::string> used;
    for (int scene : {0, 1}) {
        h->LoadScene(scene);
        h->Step();
        auto keys = SceneKeys();
        used.insert(keys.begin(), keys.end());
    }
    auto* loc = game::LocalizationManager::Instance.Get();
    ASSERT_NE(loc, nullptr);
    EXPECT_FALSE(used.empty());
    for (const std::string& key : used) EXPECT_TRUE(loc->localizedText.count(key)) << "missing key " << key;
}

// Keys written as literals in the game's code: GetLocalizedValue("...") and the like.
TEST_F(ContentScenes, EveryKeyTheCodeAsksForIsInTheTable) {
    h->LoadScene(0);
    h->Step();
    auto* loc = game::LocalizationManager::Instance.Get();
    ASSERT_NE(loc, nullptr);
    const std::regex call(R"(GetLocalizedValue\(\s*"([^"]+)\")");
    int found = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(AURAFALL_SOURCE_DIR) / "game")) {
        if (entry.path().extension() != ".cpp") continue;
        std::ifstream in(entry.path());
        std::stringstream ss;
        ss << in.rdbuf();
        std::string text = ss.str();
        for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it, ++found)
            EXPECT_TRUE(loc->localizedText.count((*it)[1])) << entry.path().filename() << " asks for " << (*it)[1];
    }
    EXPECT_GT(found, 0);
}

}  // namespace
