// Permanent upgrades: the level tables, what the operations do not check, and the events they raise.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/core/world.hpp"
#include "engine/platform/platform.hpp"
#include "game/progress/player_base_stats.hpp"
#include "save_folder_test.hpp"

namespace fs = std::filesystem;
using game::PlayerBaseStats;

namespace {

// Ties one permanent upgrade to its level, its cap and the value it should give, so the same
// checks can run over every stat. The tests raise stats through the member pointers, then compare
// the result with the level table, the count of onStatChanged events and the save data. Levels
// start at 1, so a table value is the base plus the step times (level - 1). Each test works on
// stats freshly read from the authored file, and the saving tests read back through a second
// object.
struct StatRow {
    const char* name;
    void (PlayerBaseStats::*powerUp)();
    int PlayerBaseStats::*level;
    int PlayerBaseStats::*cap;
    // A function rather than a member pointer, because the dash count has to be cast to float to
    // fit the same column as the others.
    std::function<float(const PlayerBaseStats&)> value;
    // Compared exactly, so the rows spell out the sum in float steps, such as 0.1f * 5.f + 0.05f,
    // instead of a rounded decimal.
    float atCap;
};

const StatRow kRows[] = {
    {"MaxHealth", &PlayerBaseStats::PowerUpMaxHealth, &PlayerBaseStats::lvMaxHealth, &PlayerBaseStats::maxLvMaxHealth,
     [](const PlayerBaseStats& s) { return s.maxHealth; }, 200.f},
    {"BaseAttack", &PlayerBaseStats::PowerUpBaseAttack, &PlayerBaseStats::lvBaseAttack, &PlayerBaseStats::maxLvBaseAttack,
     [](const PlayerBaseStats& s) { return s.baseAttack; }, 150.f},
    {"DamageResistanceRate", &PlayerBaseStats::PowerUpDamageResistanceRate, &PlayerBaseStats::lvDamageResistanceRate,
     &PlayerBaseStats::maxLvDamageResistanceRate, [](const PlayerBaseStats& s) { return s.damageResistanceRate; }, 0.05f * 5.f},
    {"CritRate", &PlayerBaseStats::PowerUpCritRate, &PlayerBaseStats::lvCritRate, &PlayerBaseStats::maxLvCritRate,
     [](const PlayerBaseStats& s) { return s.critRate; }, 0.1f * 5.f + 0.05f},
    {"CritDamage", &PlayerBaseStats::PowerUpCritDamage, &PlayerBaseStats::lvCritDamage, &PlayerBaseStats::maxLvCritDamage,
     [](const PlayerBaseStats& s) { return s.critDamage; }, 0.2f * 5.f + 1.5f},
    {"MovementSpeed", &PlayerBaseStats::PowerUpMovementSpeed, &PlayerBaseStats::lvMovementSpeed,
     &PlayerBaseStats::maxLvMovementSpeed, [](const PlayerBaseStats& s) { return s.baseMoveSpeedMultiplier; }, 0.1f * 5.f + 1.f},
    {"MagnetAreaRadius", &PlayerBaseStats::PowerUpMagnetAreaRadius, &PlayerBaseStats::lvMagnetAreaRadius,
     &PlayerBaseStats::maxLvMagnetAreaRadius, [](const PlayerBaseStats& s) { return s.magnetAreaRadius; }, 0.2f * 5.f + 1.f},
    {"MaxDashCount", &PlayerBaseStats::PowerUpMaxDashCount, &PlayerBaseStats::lvMaxDashCount,
     &PlayerBaseStats::maxLvMaxDashCount, [](const PlayerBaseStats& s) { return static_cast<float>(s.maxDashCount); }, 3.f},
};

class StatsUpgrade : public test::SaveFolderTest {
protected:
    // An override replaces the base setup, so it must be called here or the save folder setup
    // would be skipped.
    void SetUp() override {
        SaveFolderTest::SetUp();
        stats = PlayerBaseStats::FromAuthored(engine::platform::AssetsDir() / "stats.json");
    }
    PlayerBaseStats stats;
};

TEST_F(StatsUpgrade, EachStatReachesItsTableValueAtTheCapAndRaisesOncePerLevel) {
    for (const StatRow& row : kRows) {
        SCOPED_TRACE(row.name);
        // A fresh copy per row keeps the levels raised for one stat out of the next row's checks.
        PlayerBaseStats s = stats;
        int raised = 0;
        s.onStatChanged.Subscribe([&] { ++raised; });
        while (s.*row.level < s.*row.cap) (s.*row.powerUp)();
        EXPECT_EQ(row.value(s), row.atCap);
        // One event for each step up from level 1: reaching level 6 takes five calls, hence cap -
        // 1.
        EXPECT_EQ(raised, s.*row.cap - 1);
        EXPECT_FALSE(fs::exists(dir / "PlayerBaseStats.json")) << "upgrades do not save";
    }
}

TEST_F(StatsUpgrade, CapIsNotCheckedHere) {
    // Level 6 already gives the capped value of 200, and one more call gives 100 + 20 * 6 = 220.
    // With a balance of 0, any charge would show in the last check.
    stats.lvMaxHealth = 6;
    stats.savedOrvel = 0;
    stats.PowerUpMaxHealth();
    EXPECT_EQ(stats.lvMaxHealth, 7);
    EXPECT_EQ(stats.maxHealth, 220.f);
    EXPECT_EQ(stats.savedOrvel, 0) << "no currency taken";
}

// A save may hold any level; the whole-number tables must not wrap into a negative maximum.
TEST_F(StatsUpgrade, ALevelNearTheTopOfAnIntStillGivesItsTableValue) {
    PlayerBaseStats s = stats;
    // The raised level, 2000000001, still fits an int, but 20 * 2000000000 is 40 billion, far past
    // the int limit of about 2.1 billion. The product therefore has to be formed in floating
    // point.
    s.lvMaxHealth = s.lvBaseAttack = 2000000000;
    s.PowerUpMaxHealth();
    s.PowerUpBaseAttack();
    EXPECT_FLOAT_EQ(s.maxHealth, 100.f + 20.f * 2000000000.f);
    EXPECT_FLOAT_EQ(s.baseAttack, 100.f + 10.f * 2000000000.f);
}

TEST_F(StatsUpgrade, ValueIsRecomputedFromTheLevelNotIncremented) {
    stats.critRate = 0.9f;  // a hand-edited value is replaced by the table at the next level
    // Level 2 becomes 3, two steps above the base: 0.1 * 2 + 0.05 = 0.25. Adding a step to the
    // edited value would give 1.0 instead.
    stats.lvCritRate = 2;
    stats.PowerUpCritRate();
    EXPECT_EQ(stats.critRate, 0.1f * 2.f + 0.05f);
}

TEST_F(StatsUpgrade, AddOrvelAccountBanksAndSaves) {
    stats.savedOrvel = 5;
    stats.AddOrvelAccount(250);
    EXPECT_EQ(stats.savedOrvel, 255);
    // A separate object, so 255 can only have come from the file. Nothing here calls SaveStats,
    // which shows that AddOrvelAccount writes the save itself.
    PlayerBaseStats reread;
    ASSERT_TRUE(reread.LoadStats());
    EXPECT_EQ(reread.savedOrvel, 255);
}

TEST_F(StatsUpgrade, RunFieldsAreNotSaved) {
    stats.UpdateElementState(game::ElementType::Voltic, engine::Color{0.5f, 0.2f, 1.f, 1.f});
    stats.hasResonated = true;
    ASSERT_TRUE(stats.SaveStats());
    PlayerBaseStats reread;
    ASSERT_TRUE(reread.LoadStats());
    EXPECT_EQ(reread.travellerCurrentElement, game::ElementType::Physical);
    EXPECT_EQ(reread.travellerCurrentAttElementColor, engine::Color::White());
    EXPECT_FALSE(reread.hasResonated);
    // Saving must leave the run's element in place on the live object.
    EXPECT_EQ(stats.travellerCurrentElement, game::ElementType::Voltic);
}

}  // namespace

// The one upgrade by StatType and the tracks behind it: the rows above are in StatType order, and each
// track must point at its own stat's members, so a slip in the table raises or prices the wrong stat.
TEST_F(StatsUpgrade, EachTrackPointsAtItsOwnStatAndPowerUpRaisesOnlyThatStat) {
    // Stops the test on a mismatch, since the loop below indexes kRows by stat number and could
    // run past its end.
    ASSERT_EQ(std::size(kRows), static_cast<size_t>(game::kStatTypeCount));
    for (int i = 0; i < game::kStatTypeCount; ++i) {
        const StatRow& row = kRows[i];
        const auto stat = static_cast<game::StatType>(i);
        SCOPED_TRACE(row.name);
        EXPECT_EQ(game::StatTypeName(stat), row.name);
        const PlayerBaseStats::StatTrack& track = PlayerBaseStats::Track(stat);
        EXPECT_EQ(track.level, row.level);
        EXPECT_EQ(track.cap, row.cap);
        // The rows hold no costs or detail to compare with, so these are checked for being
        // distinct; j < i visits each pair once.
        for (int j = 0; j < i; ++j) {
            const PlayerBaseStats::StatTrack& other = PlayerBaseStats::Track(static_cast<game::StatType>(j));
            EXPECT_NE(track.costs, other.costs);
            EXPECT_NE(track.detail, other.detail);
        }

        PlayerBaseStats byType = stats;
        // Raised through the stat's own method, as the reference that PowerUp by type must match
        // in everything that is saved.
        PlayerBaseStats byName = stats;
        int raised = 0;
        byType.onStatChanged.Subscribe([&] { ++raised; });
        byType.PowerUp(stat);
        (byName.*row.powerUp)();
        EXPECT_EQ(raised, 1);
        EXPECT_EQ(byType.*row.level, stats.*row.level + 1);
        EXPECT_EQ(byType.ToSaveData(), byName.ToSaveData());
        // Every other stat keeps its level and value.
        for (int j = 0; j < game::kStatTypeCount; ++j) {
            if (j == i) continue;
            EXPECT_EQ(byType.*kRows[j].level, stats.*kRows[j].level) << kRows[j].name;
            EXPECT_EQ(kRows[j].value(byType), kRows[j].value(stats)) << kRows[j].name;
        }
    }
}
