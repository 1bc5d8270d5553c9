// The starting dash charges as the authored stats and the save file give them: a count outside what the
// game can show and sum is brought back inside, with a warning, from either file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"
#include "game/progress/player_base_stats.hpp"
#include "save_folder_test.hpp"

namespace fs = std::filesystem;
using engine::LogLevel;
using game::PlayerBaseStats;

namespace {

class DashCountRead : public test::SaveFolderTest {
protected:
};

struct Case {
    long long written;
    int kept;
};
// Inside the range a count is taken as written; outside it is held at the nearer end.
constexpr Case kCases[] = {{1, 1}, {3, 3}, {20, 20}, {0, 1}, {-4, 1}, {21, 20}, {2147483647, 20}};

TEST_F(DashCountRead, TheSaveFilesCountIsHeldInsideItsRange) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.written);
        PlayerBaseStats s = PlayerBaseStats::FromAuthored(engine::platform::AssetsDir() / "stats.json");
        std::ofstream(dir / "PlayerBaseStats.json") << R"({"maxDashCount": )" << c.written << R"(, "savedOrvel": 5})";
        engine::log::Capture log;
        ASSERT_TRUE(s.LoadStats());
        EXPECT_EQ(s.maxDashCount, c.kept);
        EXPECT_EQ(s.savedOrvel, 5) << "the rest of the save still loads";
        EXPECT_EQ(log.Has(LogLevel::Warning, "maxDashCount"), c.kept != c.written);
    }
}

TEST_F(DashCountRead, TheAuthoredCountIsHeldInsideItsRange) {
    const std::string shipped = engine::platform::ReadFile(engine::platform::AssetsDir() / "stats.json").value();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.written);
        auto tree = nlohmann::ordered_json::parse(shipped);
        tree["startingStats"]["maxDashCount"] = c.written;
        std::ofstream(dir / "stats.json") << tree.dump(2);
        engine::log::Capture log;
        const PlayerBaseStats s = PlayerBaseStats::FromAuthored(dir / "stats.json");
        EXPECT_EQ(s.maxDashCount, c.kept);
        EXPECT_EQ(log.Has(LogLevel::Warning, "maxDashCount"), c.kept != c.written);
    }
}

}  // namespace
