// The wave schedule on a small stage of stand-in enemies that go back to their pools one frame after
// they are fielded: the schedule's state and waves at fixed times with the built-in numbers and with
// numbers of its own, the 895-second rule, and a stage with too few or missing spawn points.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/layers.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "game/enemies/basic_enemy.hpp"
#include "game/enemies/enemy_pool_manager.hpp"
#include "game/enemies/enemy_spawner.hpp"
#include "harness/harness.hpp"

namespace {
using engine::GameObject;
using engine::LogLevel;
using game::EnemySpawner;

// Counts its fieldings and goes back to its pool on the next frame.
class StandIn : public engine::ComponentT<StandIn> {
public:
    static inline std::map<std::string, int> fielded;
    static inline std::vector<engine::Vec3> places;
    void OnEnable() override {
        ++fielded[game::BasicEnemy::PoolKeyOf(gameObject()->name())];
        places.push_back(transform().position());
    }
    void Update() override {
        game::EnemyPoolManager::instance->ReturnToPool(game::BasicEnemy::PoolKeyOf(gameObject()->name()), gameObject());
    }
};

class Schedule : public ::testing::Test {
protected:
    Schedule() {
        StandIn::fielded.clear();
        StandIn::places.clear();
    }
    void Build(int normalPoints, bool elitePoint) {
        engine::World& w = h.world();
        content::RegisterLayers(w);
        GameObject* poolObject = w.CreateObject("EnemyPoolManager");
        poolObject->SetActive(false);
        auto* pools = poolObject->AddComponent<game::EnemyPoolManager>();
        for (const char* name : {"A", "B", "C", "D", "E", "Elite", "Boss"}) {
            GameObject* t = w.CreateTemplate(name);
            t->AddComponent<StandIn>();
            pools->items.push_back({t, 20, {}});
        }
        poolObject->SetActive(true);

        GameObject* ring = w.CreateObject("Ring");
        ring->SetTag("EnemySpawnPositions");
        for (int i = 0; i < normalPoints; ++i)
            w.CreateObject("NormalSpawnPos", ring)->transform().SetLocalPosition({static_cast<float>(i), 10, 0});
        if (elitePoint) w.CreateObject("EliteSpawnPos", ring)->transform().SetLocalPosition({-20, 0, 0});
        w.CreateObject("SmallBossSpawnPos", ring)->transform().SetLocalPosition({0, 20, 0});

        spawner = w.CreateObject("EnemySpawner")->AddComponent<EnemySpawner>();
        spawner->initialNormalEnemies = {"A", "B", "C"};
        spawner->afterNormalEnemies = {"D", "E", "A", "B"};
        spawner->eliteEnemies = {"Elite"};
        spawner->smallBossEnemies = {"Boss"};
        // Filling the pools switched every copy on once.
        StandIn::fielded.clear();
        StandIn::places.clear();
    }
    int Normals() { return StandIn::fielded["A"] + StandIn::fielded["B"] + StandIn::fielded["C"] + StandIn::fielded["D"] + StandIn::fielded["E"]; }
    void RunTo(float clock) {
        while (spawner->gameDuration < clock) h.Step(1, kDt);
    }
    // The schedule at a moment of the run: the normal waves' interval and size, the enemies' coefficient,
    // the elites' interval, how many kinds the normal waves draw from, and the bosses and elites fielded
    // so far (elites -1: not checked).
    struct Moment {
        float time;
        float interval;
        int amount;
        float coefficient, eliteInterval;
        size_t mix;
        int bosses;
        int elites = -1;
    };
    // Runs to just past the moment and checks the schedule's state there.
    void ExpectMoment(const Moment& m) {
        RunTo(m.time + 0.1f);
        EXPECT_NEAR(spawner->normalGenerateInterval, m.interval, 1e-3f);
        EXPECT_EQ(spawner->spawnAmount, m.amount);
        EXPECT_NEAR(spawner->enemyBuffCoefficient, m.coefficient, 1e-3f);
        EXPECT_NEAR(spawner->eliteGenerateInterval, m.eliteInterval, 1e-3f);
        EXPECT_EQ(spawner->availableNormalGenerationEnemiesPool.size(), m.mix);
        EXPECT_EQ(StandIn::fielded["Boss"], m.bosses);
        if (m.elites >= 0) { EXPECT_EQ(StandIn::fielded["Elite"], m.elites); }
    }

    // A binary fraction: waits and the clock add up exactly, so due times do not drift over the run.
    static constexpr float kDt = 1.f / 64.f;
    test::Harness h;
    EnemySpawner* spawner = nullptr;
};

TEST_F(Schedule, StateAndWavesAtFixedTimes) {
    engine::log::Capture log;
    Build(15, true);
    const Moment cases[] = {
        {2, 2.0f, 1, 1.0f, 30, 3, 0},         {20, 1.95f, 1, 1.05f, 30, 3, 0},     {60, 1.85f, 2, 1.15f, 30, 3, 0},
        {120, 1.65f, 3, 1.3f, 26, 4, 1},      {305, 1.0f, 6, 1.75f, 22, 5, 2},     {470, 0.5f, 8, 2.15f, 18, 6, 3},
        {600, 0.5f, 11, 2.5f, 10, 7, 5},      {840, 0.5f, 15, 3.1f, 10, 7, 7},     {895.5f, 0.5f, 15, 3.2f, 10, 7, 7},
        {960, 0.5f, 15, 3.25f, 10, 7, 8},
    };
    int normalsAtEnd = -1;
    for (const Moment& c : cases) {
        SCOPED_TRACE(c.time);
        ExpectMoment(c);
        if (c.time == 2) {
            EXPECT_EQ(Normals(), 1) << "the first wave, one enemy";
            EXPECT_EQ(StandIn::fielded["Elite"], 0);
        }
        if (c.time == 60) { EXPECT_EQ(StandIn::fielded["Elite"], 2) << "at 30 and 60 s"; }
        if (c.time == 895.5f) normalsAtEnd = Normals();
    }
    EXPECT_EQ(Normals(), normalsAtEnd) << "no normal wave after 895.5 s";
    EXPECT_GT(StandIn::fielded["D"], 0);
    EXPECT_FALSE(log.Has(LogLevel::Error));
}

TEST_F(Schedule, TheScheduleFollowsTheTuningItIsGiven) {
    Build(15, true);
    game::WaveTuning t;
    t.normalInterval = 1;
    t.normalIntervalStep = 0.25f;
    t.normalIntervalFloor = 0.5f;
    t.normalIntervalEvery = 10;
    t.firstNormalIntervalAdjust = 10;
    t.spawnAmount = 2;
    t.spawnAmountCap = 4;
    t.spawnAmountEvery = 30;
    t.firstSpawnAmountAdjust = 30;
    t.eliteInterval = 10;
    t.eliteIntervalStep = 5;
    t.eliteIntervalFloor = 5;
    t.eliteIntervalEvery = 50;
    t.firstEliteIntervalAdjust = 50;
    t.smallBossInterval = 40;
    t.buffCoefficient = 2;
    t.buffStep = 0.5f;
    t.buffEvery = 10;
    t.afterNormalEvery = 25;
    spawner->UseWaves(t);
    const Moment cases[] = {
        {1, 1.f, 2, 2.f, 10, 3, 0, 0},   {10, 0.75f, 2, 2.5f, 10, 3, 0, 1}, {30, 0.5f, 3, 3.5f, 10, 4, 0, 3},
        {45, 0.5f, 3, 4.f, 10, 4, 1, 4}, {60, 0.5f, 4, 5.f, 5, 5, 1},       {201, 0.5f, 4, 12.f, 5, 7, 5},
    };
    for (const Moment& c : cases) {
        SCOPED_TRACE(c.time);
        ExpectMoment(c);
        if (c.time == 10) {
            EXPECT_GE(Normals(), 18) << "two enemies a second";
            EXPECT_LE(Normals(), 20);
        }
    }
}

TEST_F(Schedule, MissingPointsAreLoggedAndTheWavesGoOnWithWhatWasFound) {
    engine::log::Capture log;
    Build(10, false);
    RunTo(61);
    EXPECT_EQ(log.Count(LogLevel::Error, "Expected to find 15 normal spawn positions, but found: 10"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "elite spawn position"), 1) << "said once, not per wave";
    EXPECT_EQ(StandIn::fielded["Elite"], 0);
    EXPECT_GT(Normals(), 20);

    // A wave of 15 over 10 points fields one enemy at each.
    StandIn::places.clear();
    spawner->spawnAmount = 15;
    spawner->SpawnNormalEnemy();
    std::set<float> xs;
    for (const auto& p : StandIn::places) xs.insert(p.x);
    EXPECT_EQ(StandIn::places.size(), 10u);
    EXPECT_EQ(xs.size(), 10u);
}

}  // namespace
