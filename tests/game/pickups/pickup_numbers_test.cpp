// The drop pools' sizes as assets/pickups.json gives them: a size outside 0 to 1000 keeps the built-in
// one with an error, instead of having the stage make millions of copies before it opens.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "content/templates/pickups.hpp"
#include "engine/audio/audio_bank.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/platform.hpp"

namespace fs = std::filesystem;
using engine::LogLevel;

namespace {

TEST(PickupNumbers, PoolSizesOutsideTheirRangeKeepTheBuiltInOnes) {
    const fs::path dir = fs::temp_directory_path() / ("aurafall-pickups-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine::platform::OverrideAssetsDir(fs::path(AURAFALL_SOURCE_DIR) / "assets");
    engine::AudioBank::Default();  // the sounds from the shipped folder, before the folder changes
    std::ofstream(dir / "pickups.json")
        << R"({"initialSize": {"ExpGem": 50000000, "OrvelCollectable": 1000, "SMagnetCollectable": -1}})";
    engine::platform::OverrideAssetsDir(dir);
    {
        engine::World world;
        engine::log::Capture log;
        const content::PickupTemplates& t = content::BuildPickupTemplates(world);
        EXPECT_EQ(t.expGemPoolSize, 300) << "too big: the built-in size";
        EXPECT_EQ(t.orvelPoolSize, 1000) << "the largest size is taken";
        EXPECT_EQ(t.superMagnetPoolSize, 4) << "negative: the built-in size";
        EXPECT_EQ(log.Count(LogLevel::Warning, "ExpGem") + log.Count(LogLevel::Error, "ExpGem"), 1);
        EXPECT_EQ(log.Count(LogLevel::Warning, "SMagnetCollectable") + log.Count(LogLevel::Error, "SMagnetCollectable"), 1);
        EXPECT_EQ(log.Count(LogLevel::Warning, "OrvelCollectable") + log.Count(LogLevel::Error, "OrvelCollectable"), 0);
    }
    engine::platform::OverrideAssetsDir(std::nullopt);
    fs::remove_all(dir);
}

}  // namespace
