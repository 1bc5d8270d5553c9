// The world's game data: the data files are read once per world and again by the next one, a broken
// file falls back with its message in every world, and the warn-once flags start afresh with each world.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "content/setup.hpp"
#include "content/templates/attack_tuning.hpp"
#include "content/templates/element_effects.hpp"
#include "content/templates/enemies.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"
#include "game/data/game_data.hpp"
#include "game/elements/element_effect_spawner.hpp"
#include "game/services.hpp"
#include "harness/harness.hpp"

namespace {
namespace fs = std::filesystem;
using engine::LogLevel;

int Reports(const engine::log::Capture& log, const std::string& about) {
    return log.Count(LogLevel::Warning, about) + log.Count(LogLevel::Error, about);
}

// An assets folder holding only the named file, damaged.
struct BrokenAssets {
    explicit BrokenAssets(const std::string& file) {
        fs::create_directories(dir);
        std::ofstream(dir / file) << "{ \"damaged\": ";
    }
    ~BrokenAssets() { fs::remove_all(dir); }
    fs::path dir = fs::temp_directory_path() / ("aurafall-broken-assets-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
};

TEST(GameData, EachWorldReadsItsDataFilesOnceAndABrokenOneFallsBackWithItsMessageInEveryWorld) {
    const struct {
        const char* file;
        std::function<bool()> readsTheBuiltInCopy;
    } cases[] = {
        {"stats.json", [] { return game::SharedStats().maxHealth == game::PlayerBaseStats::FromAuthored("").maxHealth; }},
        {"enemies.json", [] { return content::StageEnemyRoster() == content::BuiltInEnemyRoster(); }},
        {"attacks.json", [] { return content::LoadedAttackTuning() == content::DefaultAttackTuning(); }},
        {"elements.json", [] {
             return content::ElementEffectsTable::Shipped().reactions.pairs == game::ReactionTable::BuiltIn().pairs;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        BrokenAssets assets(c.file);
        // Two launches in one process: the second reads the file again and says so again.
        for (int launch = 0; launch < 2; ++launch) {
            SCOPED_TRACE(launch);
            test::Harness h;
            engine::platform::OverrideAssetsDir(assets.dir);
            engine::log::Capture log;
            EXPECT_TRUE(c.readsTheBuiltInCopy());
            EXPECT_EQ(Reports(log, c.file), 1) << "the broken file is named with its fallback";
            EXPECT_TRUE(c.readsTheBuiltInCopy());
            EXPECT_EQ(Reports(log, c.file), 1) << "asked again in the same world: read once";
        }
    }
}

TEST(GameData, WarnOnceFlagsStartAfreshWithEachWorld) {
    const struct {
        const char* what;
        const char* says;
        std::function<void()> act;
    } cases[] = {
        {"a magnet factor beyond its range", "magnetAreaRadius",
         [] {
             game::SharedStats().magnetAreaRadius = 1e19f;
             game::SharedStats().UsableMagnetAreaRadius();
         }},
        {"a speed factor of NaN", "baseMoveSpeedMultiplier",
         [] {
             game::SharedStats().baseMoveSpeedMultiplier = std::nanf("");
             game::SharedStats().UsableMoveSpeedMultiplier();
         }},
        {"an effect with no pools", "SwirlAtt", [] { EXPECT_EQ(game::SpawnElementEffect("SwirlAtt", {}), nullptr); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int launch = 0; launch < 2; ++launch) {
            test::Harness h;
            engine::log::Capture log;
            for (int i = 0; i < 3; ++i) c.act();
            EXPECT_EQ(log.Count(LogLevel::Warning, c.says), 1) << "launch " << launch;
        }
    }
}

// Data asked for before the game is installed (a bench's or a test's stats) is the data the game then
// plays with: the installation keeps the world's one instead of adding a second.
TEST(GameData, TheInstallationKeepsTheDataAskedForBeforeIt) {
    game::GameData* asked = nullptr;
    test::Harness h({.setup = [&asked](engine::World& w) {
        asked = &game::GameData::Of(w);
        asked->stats().selectedCharacterIndex = 3;
        content::InstallGame(w);
    }});
    EXPECT_EQ(&game::Data(), asked);
    EXPECT_EQ(game::SharedStats().selectedCharacterIndex, 3);
    h.LoadScene(0);
    h.Step(2);
    EXPECT_EQ(game::SharedStats().selectedCharacterIndex, 3) << "the lobby plays with the stats set before it";
}

}  // namespace
